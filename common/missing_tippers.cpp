/*
 * Words the reminder of who has not tipped yet, for the page and for plain text, with one shared
 * sentence builder. Both forms are empty when nobody is missing.
 */
#include <chrono>

#include "common/phone_page.h"

namespace common {

namespace {

std::string sentence(const MissingTippers& missing, const std::vector<std::string>& names) {
    return "Noch keine Tips von: " + joined(names) +
           (missing.deadline_text.empty() ? "" : " (Tippschluss " + missing.deadline_text + ")");
}

}  // namespace

std::string missing_tippers_html(const MissingTippers& missing) {
    if (missing.names.empty()) {
        return {};
    }
    std::vector<std::string> names;
    for (const std::string& name : missing.names) {
        names.push_back(escape_html(name));
    }
    // sentence() takes the names separately, so only the deadline is needed here; both must be
    // escaped before they meet the markup.
    MissingTippers escaped{{}, escape_html(missing.deadline_text)};
    return "<p class=\"missing\">" + sentence(escaped, names) + "</p>\n";
}

// Whole seconds since the system clock's epoch; the fraction is cut off.
std::int64_t seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string missing_tippers_line(const MissingTippers& missing) {
    return missing.names.empty() ? std::string() : sentence(missing, missing.names) + "\n";
}

}  // namespace common
