/*
 * Pads, cuts and trims the short texts that screens, printouts and pages are made of. Widths count
 * bytes, so they match columns for CP437 text but not for UTF-8 with umlauts.
 */
#include "common/text_format.h"

#include "text/cp437.h"

namespace common {

std::string right_aligned(long long value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    }
    return digits;
}

std::string cut_to(std::string_view text, int width) {
    std::string result(text.substr(0, static_cast<std::size_t>(width)));
    result.resize(static_cast<std::size_t>(width), ' ');
    return result;
}

std::string place_label(int place) { return place != 0 ? right_aligned(place, 2) + ". " : "    "; }

std::string name_as_written(const std::string& written, const std::string& cp437) {
    if (!written.empty()) {
        return written;
    }
    std::string name = platform::cp437_to_utf8(cp437);
    // For a name of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace common
