/*
 * Walks UTF-8 text by repeated calls of read, moving on by the length it reports.
 */
#include "text/utf8.h"

namespace platform::utf8 {

std::optional<std::u32string> strict_code_points(std::string_view text) {
    std::u32string points;
    for (std::size_t at = 0; at < text.size();) {
        const Character c = read(text, at);
        // One broken sequence rejects the whole text; empty text gives an empty result, not none.
        if (!c.valid) {
            return std::nullopt;
        }
        points.push_back(c.code_point);
        at += c.length;
    }
    return points;
}

std::u32string code_points(std::string_view text) {
    std::u32string points;
    for (std::size_t at = 0; at < text.size();) {
        const Character c = read(text, at);
        // Validity is not checked here: a broken sequence contributes whatever code point read
        // reports.
        points.push_back(c.code_point);
        at += c.length;
    }
    return points;
}

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        at += read(text, at).length;
    }
    return count;
}

}  // namespace platform::utf8
