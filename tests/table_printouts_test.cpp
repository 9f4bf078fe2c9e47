/*
 * Compares the complete printer output of print_all and print_standings, byte for byte, with
 * hand-written expectations. A shared fixture fills the global tippers, predictions and club
 * names, and puts misleading values into the points and both orderings. Each test then loops over
 * two cases: it prepares the printer, lets the case set current_places, runs the command and
 * compares the output. Both tests use the same two arrangements, so the totals in the matrix and
 * in the standings list must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/printer_directory.h"
#include "support/printout_bytes.h"
#include "support/scripted_console.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "terminal/console.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_literals;
using namespace tabletip;
using testing_support::cell;
using testing_support::mode_reset;
using testing_support::PrinterDirectory;
using testing_support::row;
using testing_support::ScriptedConsole;
using testing_support::times;

// clang-format off
const std::string matrix_start =
    "\x1bU\x01\r\n"s +
    mode_reset + "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b" "a\x01" "Spielstand Tabellentip\r\n"s +
    mode_reset + "\x1bM\x1b\x0f\x1b" "a\x00"s;
// clang-format on
const std::string rule =
    std::string(8, ' ') + times(28, "\xC4") + times(13, "\xC5\xC4\xC4\xC4\xC4\xC4") + "\r\n";
// 36 blanks are the 8-column margin plus the 28 columns that rule draws before its first crossing,
// so the heading bars stand exactly above the crossings. Change these widths together.
const std::string headings(36, ' ');

// Thirteen tippers: the first predicts the table upside down, the second swaps the first two
// clubs, the others predict the clubs in number order.
class TablePrintouts : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::init_colours();
        // Accented letters are single raw bytes, so each takes one column. The last surname is
        // split into two literals because d is a hex digit and would otherwise be read as part of
        // the \x81 escape.
        const char* const names[][2] = {
            {"Anton Abel", "ANT"},
            {"Berta B\x94hm", "BER"},
            {"Carl Conrad", "CAR"},
            {"Dora Dietz", "DOR"},
            {"Egon Eck", "EGO"},
            {"Frieda Fink", "FRI"},
            {"Gustav Gro\xE1", "GUS"},
            {"Helga Horn", "HEL"},
            {"Ida Imhof", "IDA"},
            {"Jakob Jost", "JAK"},
            {"Karl Kern", "KAR"},
            {"Lena Lutz", "LEN"},
            {"Max M\x81ller-L\x81"
             "denscheid",
             "MAX"},
        };
        // The global tables are used from index 1 while names starts at 0, hence t - 1. Nothing
        // checks the bounds, so names needs an entry for every tipper up to tipper_count.
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            tippers[t] = {names[t - 1][0], names[t - 1][1]};
            for (std::size_t k = 1; k <= club_count; ++k) {
                // 19 - k mirrors 18 clubs: club 1 is predicted on place 18 and club 18 on place 1.
                // Another club count would need another constant.
                predicted_places[t][k] = static_cast<std::uint8_t>(t == 1 ? 19 - k : k);
            }
        }
        // Must follow the loop, which has just given tipper 2 the plain number order. The swap is
        // what separates this tipper from tippers 3 to 13 in the second case, with 6 points
        // against 8.
        predicted_places[2][1] = 2;
        predicted_places[2][2] = 1;
        // Left without padding, unlike the other names, which are filled to 20 characters. The
        // expected rows have the same width for both kinds, so the printout has to pad short names
        // itself.
        clubs[1].name = "Kiel";
        for (std::size_t k = 2; k <= club_count; ++k) {
            clubs[k].name = (k < 10 ? "Verein 0" : "Verein ") + std::to_string(k) + "           ";
        }
        // Left over from an earlier command; the printouts must not rely on them.
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            // Points added on top of this value would show up at once, as 1152 instead of 153 in
            // the first case.
            tipper_points[t] = 999;
            // Reversed, 13 down to 1. With everyone tied, a sort that kept this order would list
            // tipper 13 first, while the tests expect tipper 1.
            standings_order[t] = static_cast<std::uint8_t>(tipper_count + 1 - t);
        }
        for (std::size_t k = 1; k <= club_count; ++k) {
            // Also reversed, so tied clubs come out in number order only if the printout rebuilds
            // the table order.
            table_order[k] = static_cast<std::uint8_t>(club_count + 1 - k);
        }
    }

    // As without a table file: every club on place 1.
    static void no_table_file() {
        // Every total becomes 153. Tippers who use each place from 1 to 18 once are off by 0, 1, 2
        // and so on up to 17, whatever their order, and these add up to 153.
        for (std::size_t k = 1; k <= club_count; ++k) {
            current_places[k] = 1;
        }
    }
    // Clubs 5 and 9 both on place 5, place 9 left out, the first three clubs out of order.
    static void duplicated_place() {
        // Starts with each club on the place of its own number, which also overwrites whatever the
        // previous case left; the assignments below then change four clubs.
        for (std::size_t k = 1; k <= club_count; ++k) {
            current_places[k] = static_cast<std::uint8_t>(k);
        }
        // For a tipper predicting number order, clubs 1, 2 and 3 now cost 2, 1 and 1 points and
        // club 9 costs 4, which makes 8. Tipper 2 has club 1 off by only 1 and club 2 exact, which
        // makes 6.
        current_places[1] = 3;
        current_places[2] = 1;
        current_places[3] = 2;
        current_places[9] = 5;
    }

    // Googletest builds a new fixture for each test, so both helpers exist before SetUp runs and
    // last until the test body is done.
    PrinterDirectory directory_;
    ScriptedConsole console_;
};

// Columns run from the fewest points to the most, and rows follow the current places, with ties in
// number order. A cell pairs the predicted place with its distance from the current one: Verein
// 09, predicted 9 and standing on 5, gives 9 and 4. Row labels count rows instead of repeating
// places, so Verein 06 on place 6 is labelled 7 after the tie on 5. A tipper tied with the one
// before gets six blanks in the place line, without a bar.
TEST_F(TablePrintouts, PrintAllSendsTheWholeMatrix) {
    struct Case {
        const char* what;
        // A plain function pointer, which is why the arranging functions in the fixture are
        // static.
        void (*arrange)();
        // A std::string because the control sequences contain zero bytes; the s suffix on those
        // literals keeps what follows a zero byte.
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"no table file: all tippers tie on 153, the clubs stay in number order", no_table_file,
         matrix_start +
             headings + "\xB3 1.  " + times(12, "      ") + "\r\n" +
             headings + "\xB3" "ANT  \xB3" "BER  \xB3" "CAR  \xB3" "DOR  \xB3" "EGO  \xB3" "FRI  "
                 "\xB3" "GUS  \xB3" "HEL  \xB3" "IDA  \xB3" "JAK  \xB3" "KAR  \xB3" "LEN  \xB3" "MAX  "
                 "\r\n" +
             headings + times(13, "\xB3" "153  ") + "\r\n" +
             rule +
             row(" 1. Kiel                    ", cell("18", " 17") + cell(" 2", "  1") + times(11, cell(" 1", "  0"))) +
             row("    Verein 02               ", cell("17", " 16") + cell(" 1", "  0") + times(11, cell(" 2", "  1"))) +
             row("    Verein 03               ", cell("16", " 15") + times(12, cell(" 3", "  2"))) +
             row("    Verein 04               ", cell("15", " 14") + times(12, cell(" 4", "  3"))) +
             row("    Verein 05               ", cell("14", " 13") + times(12, cell(" 5", "  4"))) +
             row("    Verein 06               ", cell("13", " 12") + times(12, cell(" 6", "  5"))) +
             row("    Verein 07               ", cell("12", " 11") + times(12, cell(" 7", "  6"))) +
             row("    Verein 08               ", cell("11", " 10") + times(12, cell(" 8", "  7"))) +
             row("    Verein 09               ", cell("10", "  9") + times(12, cell(" 9", "  8"))) +
             row("    Verein 10               ", cell(" 9", "  8") + times(12, cell("10", "  9"))) +
             row("    Verein 11               ", cell(" 8", "  7") + times(12, cell("11", " 10"))) +
             row("    Verein 12               ", cell(" 7", "  6") + times(12, cell("12", " 11"))) +
             row("    Verein 13               ", cell(" 6", "  5") + times(12, cell("13", " 12"))) +
             row("    Verein 14               ", cell(" 5", "  4") + times(12, cell("14", " 13"))) +
             row("    Verein 15               ", cell(" 4", "  3") + times(12, cell("15", " 14"))) +
             row("    Verein 16               ", cell(" 3", "  2") + times(12, cell("16", " 15"))) +
             row("    Verein 17               ", cell(" 2", "  1") + times(12, cell("17", " 16"))) +
             row("    Verein 18               ", cell(" 1", "  0") + times(12, cell("18", " 17")))},
        {"a duplicated place: the second club on it shows no place, the rows keep counting",
         duplicated_place,
         // Standings order: tippers 2, 3 ... 13, 1.
         matrix_start +
             headings + "\xB3 1.  \xB3 2.  " + times(10, "      ") + "\xB3" "13.  \r\n" +
             headings + "\xB3" "BER  \xB3" "CAR  \xB3" "DOR  \xB3" "EGO  \xB3" "FRI  \xB3" "GUS  "
                 "\xB3" "HEL  \xB3" "IDA  \xB3" "JAK  \xB3" "KAR  \xB3" "LEN  \xB3" "MAX  \xB3" "ANT  "
                 "\r\n" +
             headings + "\xB3  6  " + times(11, "\xB3  8  ") + "\xB3" "166  \r\n" +
             rule +
             row(" 1. Verein 02               ", cell(" 1", "  0") + times(11, cell(" 2", "  1")) + cell("17", " 16")) +
             row(" 2. Verein 03               ", times(12, cell(" 3", "  1")) + cell("16", " 14")) +
             row(" 3. Kiel                    ", cell(" 2", "  1") + times(11, cell(" 1", "  2")) + cell("18", " 15")) +
             row(" 4. Verein 04               ", times(12, cell(" 4", "  0")) + cell("15", " 11")) +
             row(" 5. Verein 05               ", times(12, cell(" 5", "  0")) + cell("14", "  9")) +
             row("    Verein 09               ", times(12, cell(" 9", "  4")) + cell("10", "  5")) +
             row(" 7. Verein 06               ", times(12, cell(" 6", "  0")) + cell("13", "  7")) +
             row(" 8. Verein 07               ", times(12, cell(" 7", "  0")) + cell("12", "  5")) +
             row(" 9. Verein 08               ", times(12, cell(" 8", "  0")) + cell("11", "  3")) +
             row("10. Verein 10               ", times(12, cell("10", "  0")) + cell(" 9", "  1")) +
             row("11. Verein 11               ", times(12, cell("11", "  0")) + cell(" 8", "  3")) +
             row("12. Verein 12               ", times(12, cell("12", "  0")) + cell(" 7", "  5")) +
             row("13. Verein 13               ", times(12, cell("13", "  0")) + cell(" 6", "  7")) +
             row("14. Verein 14               ", times(12, cell("14", "  0")) + cell(" 5", "  9")) +
             row("15. Verein 15               ", times(12, cell("15", "  0")) + cell(" 4", " 11")) +
             row("16. Verein 16               ", times(12, cell("16", "  0")) + cell(" 3", " 13")) +
             row("17. Verein 17               ", times(12, cell("17", "  0")) + cell(" 2", " 15")) +
             row("18. Verein 18               ", times(12, cell("18", "  0")) + cell(" 1", " 17"))},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeated for every case: expected describes a single printout, so output remaining from
        // the case before would break the comparison.
        PrinterDirectory::plain_file();
        platform::open_printer();
        // Sets only current_places. SetUp does not run again between cases, so the second case
        // starts with the points and orderings the first one left behind.
        c.arrange();
        print_all();
        EXPECT_EQ(PrinterDirectory::printed(), c.expected);
        // The message has 19 characters and 61 blanks fill the row to 80, so remains of older text
        // in that row would be noticed.
        EXPECT_EQ(platform::screen().row_text(1), "Es wird gedruckt..." + std::string(61, ' '));
    }
}

// A place appears only where the points differ from the line above, and it is the line's position:
// after 6 points and eleven times 8, the tipper with 166 is 13th, not 3rd. Names are cut to 20
// characters, which shortens the last one by two letters.
TEST_F(TablePrintouts, PrintStandingsSendsOneLinePerTipper) {
    // clang-format off
    const std::string start =
        "\x1bU\x01\r\n"s +
        mode_reset + "\x1bP\x1b\x0f\x1bw\x01\x1bW\x01\x1b" "a\x00" "         Spielstand Tabellentip\r\n"s +
        mode_reset;
    // As wide as the place column, nine blanks plus "1. " or eight plus "13. ", so names stay
    // aligned when no place is shown.
    const std::string no_place(12, ' ');
    struct Case {
        const char* what;
        void (*arrange)();
        std::string expected;
    };
    const Case cases[] = {
        {"no table file: only the first line shows a place", no_table_file,
         start +
             "         1. Anton Abel           153\r\n" +
             no_place + "Berta B\x94hm           153\r\n" +
             no_place + "Carl Conrad          153\r\n" +
             no_place + "Dora Dietz           153\r\n" +
             no_place + "Egon Eck             153\r\n" +
             no_place + "Frieda Fink          153\r\n" +
             no_place + "Gustav Gro\xE1          153\r\n" +
             no_place + "Helga Horn           153\r\n" +
             no_place + "Ida Imhof            153\r\n" +
             no_place + "Jakob Jost           153\r\n" +
             no_place + "Karl Kern            153\r\n" +
             no_place + "Lena Lutz            153\r\n" +
             no_place + "Max M\x81ller-L\x81" "densche 153\r\n"},
        {"a duplicated place: places 1, 2 and 13", duplicated_place,
         start +
             "         1. Berta B\x94hm             6\r\n" +
             "         2. Carl Conrad            8\r\n" +
             no_place + "Dora Dietz             8\r\n" +
             no_place + "Egon Eck               8\r\n" +
             no_place + "Frieda Fink            8\r\n" +
             no_place + "Gustav Gro\xE1            8\r\n" +
             no_place + "Helga Horn             8\r\n" +
             no_place + "Ida Imhof              8\r\n" +
             no_place + "Jakob Jost             8\r\n" +
             no_place + "Karl Kern              8\r\n" +
             no_place + "Lena Lutz              8\r\n" +
             no_place + "Max M\x81ller-L\x81" "densche   8\r\n" +
             "        13. Anton Abel           166\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterDirectory::plain_file();
        platform::open_printer();
        c.arrange();
        print_standings();
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports both cases, told
        // apart by the trace text.
        EXPECT_EQ(PrinterDirectory::printed(), c.expected);
    }
}

}  // namespace
