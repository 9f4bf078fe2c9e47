// What both programs' printouts do alike; each program's own bytes are in its printouts test.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scorertip/commands.h"
#include "support/printer_directory.h"
#include "support/scripted_console.h"
#include "support/tied_scorer_pool.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "terminal/console.h"
#include "toolkit/screen.h"

namespace {

using testing_support::PrinterDirectory;
using testing_support::ScriptedConsole;

struct Program {
    const char* name;
    void (*arrange)();  // the pool the printouts are asked for
    void (*print_all)();
    void (*print_standings)();
    // The message when the printer is off, and where the cursor then waits.
    std::string printer_off;
    int column;
    int row;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// As without a table file: every club on place 1.
void no_table_file() {
    for (std::size_t k = 1; k <= tabletip::club_count; ++k) {
        tabletip::current_places[k] = 1;
    }
}

const Program programs[] = {
    // The scorer program ends the message's line.
    {"Scorer", testing_support::arrange_tied_scorer_pool, scorertip::print_all,
     scorertip::print_standings, "Drucker ist nicht eingeschaltet.", 1, 2},
    // The table program leaves the cursor behind it.
    {"Table", no_table_file, tabletip::print_all, tabletip::print_standings,
     "Der Drucker ist nicht eingeschaltet.", 37, 1},
};

class Printouts : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        toolkit::init_colours();
        GetParam().arrange();
    }

    PrinterDirectory directory_;
    ScriptedConsole console_;
};

TEST_P(Printouts, PrinterNotSwitchedOnIsReportedAndNothingIsSent) {
    const Program& program = GetParam();
    for (const auto& [name, command] : {std::pair{"print_all", program.print_all},
                                        std::pair{"print_standings", program.print_standings}}) {
        SCOPED_TRACE(name);
        platform::open_printer();
        console_.type("x");
        command();
        EXPECT_EQ(console_.keys_left(), 0u);
        EXPECT_FALSE(PrinterDirectory::exists());
        const platform::ScreenBuffer& shown = console_.frames().back();
        EXPECT_EQ(shown.row_text(1),
                  program.printer_off + std::string(80 - program.printer_off.size(), ' '));
        for (int row = 2; row <= 25; ++row) {
            EXPECT_EQ(shown.row_text(row), std::string(80, ' ')) << "row " << row;
        }
        EXPECT_EQ(shown.cursor_screen_column(), program.column);
        EXPECT_EQ(shown.cursor_screen_row(), program.row);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Printouts, ::testing::ValuesIn(programs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
