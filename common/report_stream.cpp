/*
 * Builds the byte strings that reports send to the printer and opens a report by sending its first
 * line. That line doubles as the printer test, so print may follow only when start_report has
 * returned true.
 */
#include "common/report_stream.h"

#include "common/text_format.h"
#include "printer/lpt1.h"
#include "terminal/console.h"
#include "toolkit/screen.h"

namespace common {

std::string title_line(std::string_view justification, std::string_view text) {
    // The reset goes first so that modes left on by an earlier piece don't carry over; the title's
    // own modes stay on after its line end.
    return mode_reset + report_codes::pica + report_codes::condensed_on +
           report_codes::double_height_on + report_codes::double_width_on +
           std::string(justification) + std::string(text) + line_end;
}

std::string matrix_cell(long long number, long long points) {
    std::string cell(1, vertical_line);
    // Both numbers are padded before the codes are added around them, so escape bytes don't count
    // as width: 7 and 50 give " 7" and " 50".
    cell += right_aligned(number, 2);
    cell += report_codes::subscript_on;
    cell += right_aligned(points, 3);
    cell += report_codes::script_off;
    return cell;
}

bool start_report(std::string_view first_line, const NotReadyNotice& notice) {
    if (!platform::print_first_line(first_line)) {
        if (notice.clear_and_end_line) {
            platform::clear_screen();
            platform::write_line(notice.text);
        } else {
            platform::write(notice.text);
        }
        toolkit::read_key();
        return false;
    }
    platform::write("Es wird gedruckt...");
    // The screen is otherwise shown only while waiting for a key; a slow printer must not leave
    // the menu standing.
    platform::show_screen();
    return true;
}

void print(std::string_view bytes) { platform::print(bytes); }

}  // namespace common
