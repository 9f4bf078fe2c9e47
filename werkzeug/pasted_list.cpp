#include "werkzeug/pasted_list.h"

#include <algorithm>
#include <vector>

namespace werkzeug {

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() && text.size() <= 6 &&
           std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<PastedLine> pasted_line(std::string_view text) {
    std::string line = trimmed(text);
    if (line.empty() || line.starts_with('#')) {
        return std::nullopt;
    }
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == '\t' || c == ';' || c == '|') {
            fields.push_back(trimmed(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(trimmed(field));
    // In columns the rank has a column of its own; in one text it stands in front of the name.
    const bool columns = fields.size() > 1;
    if (!columns) {
        // One field: split off a number at its end and a rank at its start.
        const std::string whole = fields[0];
        const std::size_t blank = whole.find_last_of(' ');
        fields.clear();
        if (blank != std::string::npos && all_digits(whole.substr(blank + 1))) {
            fields.push_back(trimmed(whole.substr(0, blank)));
            fields.push_back(whole.substr(blank + 1));
        } else {
            fields.push_back(whole);
        }
    }
    PastedLine pasted;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string value = fields[i];
        if (all_digits(value)) {
            // A number before the name is the site's counting; the last one is the count.
            if (!pasted.name.empty()) {
                pasted.number = std::stoll(value);
            }
            continue;
        }
        if (value.size() >= 2 && value.back() == '.' &&
            all_digits(std::string_view(value).substr(0, value.size() - 1))) {
            continue;
        }
        if (pasted.name.empty()) {
            // A rank in front ("1." or "1)") is the site's counting, not the name.
            const std::size_t rank_end = value.find_first_not_of("0123456789");
            if (!columns && rank_end != std::string::npos && rank_end > 0 &&
                rank_end < value.size() && (value[rank_end] == '.' || value[rank_end] == ')') &&
                rank_end + 1 < value.size() && value[rank_end + 1] == ' ') {
                value = trimmed(value.substr(rank_end + 1));
            }
            const std::size_t open = value.find('(');
            const std::size_t close = value.rfind(')');
            if (open != std::string::npos && close != std::string::npos && close > open) {
                pasted.club = trimmed(value.substr(open + 1, close - open - 1));
                value = trimmed(value.substr(0, open));
            }
            pasted.name = value;
        } else if (pasted.club.empty()) {
            pasted.club = value;
        }
    }
    if (pasted.name.empty()) {
        return std::nullopt;
    }
    return pasted;
}

}  // namespace werkzeug
