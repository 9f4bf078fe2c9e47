/*
 * Marks tippers who joined after the season began and explains the mark in a note, for the HTML
 * page and for plain text. The mark functions look one name up in the list; the note functions
 * name everybody in it through who_joined. Mark and note must be given the same list, or an
 * asterisk appears without its explanation.
 */
#include <algorithm>
#include <utility>

#include "common/phone_page.h"

namespace common {

namespace {

// The comparison is exact, so callers pass the name as it is stored, not escaped.
bool is_late(const std::vector<LateTipper>& late, const std::string& name) {
    return std::any_of(late.begin(), late.end(),
                       [&](const LateTipper& tipper) { return tipper.name == name; });
}

// "Jan Neumann kam nach dem Stand vom 3. Spieltag dazu", and for several, one clause each.
std::string who_joined(const std::vector<LateTipper>& late, bool html) {
    // Two tippers give "A kam nach dem Stand vom X dazu und B kam nach dem Stand vom Y dazu".
    std::vector<std::string> clauses;
    for (const LateTipper& tipper : late) {
        std::string clause = html ? escape_html(tipper.name) : tipper.name;
        clause += " kam nach dem Stand vom ";
        clause += html ? escape_html(tipper.joined_after) : tipper.joined_after;
        clause += " dazu";
        clauses.push_back(std::move(clause));
    }
    return joined(clauses);
}

}  // namespace

std::string late_mark_html(const std::vector<LateTipper>& late, const std::string& name) {
    // Screen readers skip the asterisk and read the words in the "sr" span instead.
    return is_late(late, name)
               ? " <span aria-hidden=\"true\">*</span><span class=\"sr\">(Punkte ab "
                 "Eintritt)</span>"
               : "";
}

std::string late_note_html(const std::vector<LateTipper>& late) {
    if (late.empty()) {
        return {};
    }
    return "<p class=\"note late\">* Punkte ab Eintritt: " + who_joined(late, true) +
           (late.size() == 1 ? "; seine Punkte zählen nur die Tore seitdem.</p>\n"
                             : "; ihre Punkte zählen nur die Tore seitdem.</p>\n");
}

std::string late_mark_text(const std::vector<LateTipper>& late, const std::string& name) {
    return is_late(late, name) ? " *" : "";
}

std::string late_note_text(const std::vector<LateTipper>& late) {
    if (late.empty()) {
        return {};
    }
    return "\n* Punkte ab Eintritt: " + who_joined(late, false) +
           (late.size() == 1 ? "; seine Punkte zählen nur die Tore seitdem.\n"
                             : "; ihre Punkte zählen nur die Tore seitdem.\n");
}

}  // namespace common
