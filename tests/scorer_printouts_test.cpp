/*
 * Runs the two print commands of the scorer tips and compares the bytes that reach the printer
 * with a complete expected string, control sequences and code page 437 letters included. The
 * fixture arranges the colours and the tied pool anew for each test. A test then prepares the
 * plain file, opens the printer and prints, in that order, and reads the result back through
 * printed(). Both tests also look at row 1 of the screen, where the commands leave a waiting
 * message.
 */
#include <gtest/gtest.h>

#include <string>

#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/printer_directory.h"
#include "support/printout_bytes.h"
#include "support/scripted_console.h"
#include "support/tied_scorer_pool.h"
#include "terminal/console.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_literals;
using namespace scorertip;
using testing_support::mode_reset;
using testing_support::pick;
using testing_support::PrinterDirectory;
using testing_support::ScriptedConsole;
using testing_support::times;

// Left margin of the matrix; 16 characters of name and goals follow it, as in "Dreistellig  100"
// (11 + 2 + 3).
const std::string blanks_8(8, ' ');
// A tipper's column without a pick: the vertical rule of code page 437 and five blanks, six
// characters like the cells with the short names, so that the columns stay in line.
const std::string empty_cell = "\xB3     ";

// The tied scorer pool (tests/support/tied_scorer_pool.h).
class ScorerPrintouts : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::init_colours();
        testing_support::arrange_tied_scorer_pool();
    }

    PrinterDirectory directory_;
    ScriptedConsole console_;
};

TEST_F(ScorerPrintouts, PrintAllSendsTheWholeMatrix) {
    // The file must be there before open_printer() runs, and the printer must be open before the
    // command sends anything.
    PrinterDirectory::plain_file();
    platform::open_printer();
    print_all();

    // 24 = 8 of margin + 16 of name and goals, so the first rule stands above the first cell.
    // Pieces with \x00 need the s suffix, since a plain literal would end at the zero byte. Points
    // example: tipper 2 has 20 goals at rank 1 and 7 at rank 2, 20 x 50 + 7 x 49 = 1343.
    const std::string heading(24, ' ');
    // clang-format off
    const std::string expected =
        "\x1bU\x01\x1b+7\r\n"s +
        mode_reset + "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b" "a\x01" "Spielstand Torsch\x81tzen\r\n"s +
        mode_reset + "\x1bM\x1b\x0f\x1b" "a\x00\r\n"s +
        // Standings order: tippers 2, 5, 3, 4, 1, 6, 7 ... 11.
        heading + "\xB3 1.  " "      " "\xB3 3.  " "\xB3 4.  " "      " "\xB3 6.  " "\xB3 7.  " +
            times(4, "      ") + "\r\n" +
        heading + "\xB3" "Bernh" "\xB3" "EMI  " "\xB3" "CAR  " "\xB3" "D\x99R  " "\xB3" "ANN  "
            "\xB3" "FF   " "\xB3" "GER  " "\xB3" "HAN  " "\xB3" "INE  " "\xB3" "JAN  " "\xB3" "KAI  "
            "\r\n" +
        heading + "\xB3" "1343 " "\xB3" "1343 " "\xB3" " 943 " "\xB3" " 938 " "\xB3" " 938 "
            "\xB3" " 693 " + times(5, "\xB3   0 ") + "\r\n" +
        blanks_8 + times(16, "\xC4") + times(11, "\xC5\xC4\xC4\xC4\xC4\xC4") + "\r\n" +
        blanks_8 + "Dreistellig  100" + times(11, empty_cell) + "\r\n" +
        blanks_8 + "M\x81ller        20" + pick(" 1", "1000") + pick(" 1", "1000") +
            times(9, empty_cell) + "\r\n" +
        blanks_8 + "Ein sehr lange12" + empty_cell + empty_cell + pick(" 1", "600") +
            pick(" 2", "588") + pick(" 2", "588") + times(6, empty_cell) + "\r\n" +
        blanks_8 + "Kurz           7" + pick(" 2", "343") + pick(" 2", "343") + pick(" 2", "343") +
            pick(" 1", "350") + pick(" 1", "350") + pick(" 2", "343") + times(5, empty_cell) +
            "\r\n" +
        times(40, blanks_8 + std::string(15, ' ') + "0" + times(11, empty_cell) + "\r\n") +
        blanks_8 + "Ersatz         0" + times(11, pick("20", "  0")) + "\r\n" +
        "\x1b" "2";
    // clang-format on
    EXPECT_EQ(PrinterDirectory::printed(), expected);
    EXPECT_EQ(platform::screen().row_text(1), "Es wird gedruckt..." + std::string(61, ' '));
    // front() on an empty list would be undefined, so the test stops here if no frame was
    // captured.
    ASSERT_FALSE(console_.frames().empty());
    EXPECT_EQ(console_.frames().front().text(1, 1, 19), "Es wird gedruckt...");
}

TEST_F(ScorerPrintouts, PrintStandingsSendsOneLinePerTipper) {
    PrinterDirectory::plain_file();
    platform::open_printer();
    print_standings();

    // Tied tippers get four blanks in place of the number, and the next place counts them: 1,
    // blank, 3.
    const std::string indent(45, ' ');
    // clang-format off
    const std::string expected =
        "\x1bU\x01\r\n"s +
        mode_reset + "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b" "a\x00"s + std::string(40, ' ') +
            "Spielstand Torsch\x81tzen\r\n" +
        mode_reset +
        indent + " 1. Bernhard von Hohenst 1343\r\n" +
        indent + "    Emil Ernst           1343\r\n" +
        indent + " 3. Carla Czech           943\r\n" +
        indent + " 4. D\x94rte D\x81ll            938\r\n" +
        indent + "    Anna Albers           938\r\n" +
        indent + " 6. Fritz Frey            693\r\n" +
        indent + " 7. Gerd Gabler             0\r\n" +
        indent + "    Hanna Hahn              0\r\n" +
        indent + "    Ines Iltis              0\r\n" +
        indent + "    Jan Jung                0\r\n" +
        indent + "    Kai Kuhn                0\r\n";
    // clang-format on
    EXPECT_EQ(PrinterDirectory::printed(), expected);
    EXPECT_EQ(platform::screen().text(1, 1, 19), "Es wird gedruckt...");
}

}  // namespace
