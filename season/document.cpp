/*
 * Parses the TOML text of a season and checks its parts, collecting problems with their line
 * numbers instead of stopping at the first. The constructor either leaves a tree in root_ or
 * reports why there is none. Callers then fetch lists and texts by key, and pass text nodes on to
 * name and code for their normalised forms. NameIndex and Repeats look across entries, for names
 * that clash or look alike and for numbers used more than once. Much of this hands around pointers
 * into the tree, so the tree has to outlive them.
 */
#include "season/document.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "season/names.h"
#include "season/syntax_message.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace season {

namespace {

// Reports every line that holds bytes that are no UTF-8; true when there were none.
bool check_utf8(std::string_view text, Document& document) {
    bool clean = true;
    std::size_t line = 1;
    std::size_t column = 1;
    bool line_reported = false;
    while (!text.empty()) {
        const platform::utf8::Character character = platform::utf8::read(text, 0);
        if (!character.valid) {
            // One message per line is enough: the first bad byte is named, and the flag holds back
            // the others until the next line feed.
            if (!line_reported) {
                char byte[8];
                std::snprintf(byte, sizeof byte, "0x%02X", static_cast<std::uint8_t>(text[0]));
                document.report(line, std::string("kein UTF-8 (Byte ") + byte + " in Spalte " +
                                          std::to_string(column) +
                                          "); die Datei als UTF-8 speichern");
                line_reported = true;
            }
            clean = false;
            // Drops a single byte, not a presumed sequence, so that a good character right after
            // the bad byte is still read. The column moves on by one for each bad byte.
            text.remove_prefix(1);
            ++column;
            continue;
        }
        if (text[0] == '\n') {
            ++line;
            // The increment below turns this into 1 for the first character of the new line.
            column = 0;
            line_reported = false;
        }
        text.remove_prefix(character.length);
        ++column;
    }
    return clean;
}

bool control_character(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Limited to ASCII and the German letters, each of which is one byte in codepage 437.
// Document::code relies on this for its fixed width.
bool letter_or_digit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           std::u32string_view(U"ÄÖÜäöüß").find(c) != std::u32string_view::npos;
}

std::string code_point_name(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

const char* kind_name(toml::node_type type) {
    switch (type) {
        case toml::node_type::table:
            return "eine Tabelle";
        case toml::node_type::array:
            return "eine Liste";
        case toml::node_type::string:
            return "ein Text";
        case toml::node_type::integer:
        case toml::node_type::floating_point:
            return "eine Zahl";
        case toml::node_type::boolean:
            return "ein Wahrheitswert";
        // Serves dates, times and date-times alike.
        default:
            return "ein Datum";
    }
}

// The text of the tree on the earliest line that needs the Unicode module when it cannot be
// loaded, with the reason; none when every text can be checked.
struct Unchecked {
    // Points into the parsed tree, so it may be used only while that tree exists.
    const toml::node* text = nullptr;
    std::string why;
};

// Walks the whole tree, tables and lists included, because toml++ iterates a table by key and not
// by place in the file. A text on the same line as the one found, or a later line, is skipped
// before the costlier module test. Keys themselves are not looked at.
void find_unchecked(const toml::node& node, Unchecked& first) {
    if (const toml::value<std::string>* text = node.as_string()) {
        if (first.text != nullptr && first.text->source().begin.line <= node.source().begin.line) {
            return;
        }
        if (std::optional<std::string> why = unicode_unavailable(text->get())) {
            first = {&node, std::move(*why)};
        }
    } else if (const toml::table* table = node.as_table()) {
        for (auto&& [key, value] : *table) {
            find_unchecked(value, first);
        }
    } else if (const toml::array* list = node.as_array()) {
        for (const toml::node& entry : *list) {
            find_unchecked(entry, first);
        }
    }
}

}  // namespace

// The steps depend on each other: the bytes are checked first, and text that is not UTF-8 is never
// parsed. After a failure in any step root_ is empty and at least one problem has been reported.
Document::Document(std::string_view text) {
    if (!check_utf8(text, *this)) {
        return;
    }
    try {
        root_ = toml::parse(text);
    } catch (const toml::parse_error& error) {
        report(error.source().begin.line,
               syntax_message(error.description(), text, error.source().begin.line,
                              error.source().begin.column));
        return;
    }
    // Without the module no name of the file is checked: each would fail for the same reason.
    Unchecked unchecked;
    find_unchecked(*root_, unchecked);
    if (unchecked.text != nullptr) {
        report(*unchecked.text, quoted(*unchecked.text) + ": " + unchecked.why);
        // Dropped only after the report, which still reads the node that unchecked.text points to.
        root_.reset();
    }
}

// Problems are stored in the order the checks ran, which need not be that of the file. The stable
// sort works on a copy and keeps that order among problems of one line.
Problems Document::problems() const {
    Problems sorted = problems_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return sorted;
}

void Document::report(std::size_t line, std::string message) {
    problems_.push_back({line, std::move(message)});
}

void Document::report(const toml::node& at, std::string message) {
    report(at.source().begin.line, std::move(message));
}

void Document::check_keys(const toml::table& table, std::initializer_list<std::string_view> known) {
    // The span borrows the array behind the initializer list, which lives until this call has
    // returned.
    check_keys(table, std::span<const std::string_view>(known.begin(), known.size()));
}

void Document::check_keys(const toml::table& table, std::span<const std::string_view> known) {
    for (auto&& [key, value] : table) {
        // An unknown key does not end the loop, so several misspelt keys are reported at once,
        // each at its own line and with the list of known ones.
        if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
            std::string allowed;
            for (const std::string_view k : known) {
                allowed += (allowed.empty() ? "" : ", ") + std::string(k);
            }
            report(key.source().begin.line, "unbekannter Schlüssel " + quoted_text(key.str()) +
                                                " (bekannt: " + allowed + ")");
        }
    }
}

namespace {

// Where a missing key is reported: the header of its table, or line 1 for the top table.
std::size_t line_of(const toml::table& table) {
    // A line of 0, which toml++ gives to a node without a position, becomes 1.
    return std::max<std::size_t>(table.source().begin.line, 1);
}

}  // namespace

// Null means that the problem has been reported already, so a caller need not add a message.
// Otherwise the pointer belongs to the tree.
const toml::array* Document::tables(const toml::table& table, std::string_view key) {
    const toml::node* value = table.get(key);
    if (value == nullptr) {
        report(line_of(table), "\"" + std::string(key) + "\" fehlt");
        return nullptr;
    }
    const toml::array* list = value->as_array();
    // An empty list is refused here as well, since toml++ does not count it as an array of tables.
    if (list == nullptr || !list->is_array_of_tables()) {
        report(*value, "\"" + std::string(key) +
                           "\" muss eine Liste von Tabellen sein, jede mit [[" + std::string(key) +
                           "]] eingeleitet");
        return nullptr;
    }
    return list;
}

const toml::array* Document::texts(const toml::table& table, std::string_view key) {
    const toml::node* value = table.get(key);
    if (value == nullptr) {
        report(line_of(table), "\"" + std::string(key) + "\" fehlt");
        return nullptr;
    }
    const toml::array* list = value->as_array();
    if (list == nullptr) {
        report(*value, "\"" + std::string(key) + "\" muss eine Liste von Texten sein, nicht " +
                           kind_name(value->type()));
        return nullptr;
    }
    bool all_texts = true;
    // Goes through the whole list so that each wrong entry gets its own message, yet a single one
    // makes the result null. An empty list passes; how many entries are needed is for check_count
    // to say.
    for (const toml::node& entry : *list) {
        if (!entry.is_string()) {
            report(entry, "jeder Eintrag von \"" + std::string(key) +
                              "\" muss ein Text sein, nicht " + kind_name(entry.type()));
            all_texts = false;
        }
    }
    return all_texts ? list : nullptr;
}

// Hands back the node and not the string, so that later checks can still report its line. name and
// code use the string without testing the type, so they need a node that passed here or in texts.
const toml::node* Document::text(const toml::table& table, std::string_view key) {
    const toml::node* value = table.get(key);
    if (value == nullptr) {
        report(line_of(table), "\"" + std::string(key) + "\" fehlt");
        return nullptr;
    }
    if (!value->is_string()) {
        report(*value, "\"" + std::string(key) + "\" muss ein Text sein, nicht " +
                           kind_name(value->type()));
        return nullptr;
    }
    return value;
}

// Unlike text, this treats the key as optional: a missing one gives an empty string and no
// problem. A refused address gives an empty string too, but with a problem reported.
std::string Document::address(const toml::table& table, std::string_view key) {
    const toml::node* value = table.get(key);
    if (value == nullptr) {
        return {};
    }
    const std::string named = "\"" + std::string(key) + "\"";
    if (!value->is_string()) {
        report(*value, named + " muss ein Text sein, nicht " + kind_name(value->type()));
        return {};
    }
    const std::string& text = value->as_string()->get();
    constexpr std::string_view scheme = "https://";
    constexpr std::size_t longest = 2000;
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes of UTF-8 sequences would be negative where char is signed, and
        // would count as less than a blank. As it is, bytes from 0x80 up pass this test.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' ||
               c == '\\' || c == '`';
    });
    if (!text.starts_with(scheme) || text.size() == scheme.size() || text[scheme.size()] == '/' ||
        text.size() > longest || !plain || holds_terminal_control(text)) {
        report(*value, named +
                           " muss eine Adresse sein, die mit https:// beginnt, höchstens 2000 "
                           "Zeichen ohne Leerzeichen, Anführungszeichen und spitze Klammern");
        return {};
    }
    return text;
}

void Document::check_count(const toml::node& list, std::size_t found, Count count,
                           const char* plural) {
    // Both bounds are allowed values. Equal bounds are written as one number, so 11 and 11 give
    // "11", while 2 and 5 give "2 bis 5".
    if (found >= count.least && found <= count.most) {
        return;
    }
    const std::string needed = count.least == count.most ? std::to_string(count.least)
                                                         : std::to_string(count.least) + " bis " +
                                                               std::to_string(count.most);
    report(list, needed + " " + plural + " nötig, " + std::to_string(found) + " angegeben");
}

// Stops at the first thing wrong with the name. What comes back then tells how far it got: written
// without cp437 for a character that is refused, both empty for a blank name, and both filled for
// one that is merely too long.
Document::Name Document::name(const toml::node& value, const char* what, std::size_t most) {
    Name name{normal_form(value.as_string()->get()), {}};
    for (const char32_t c : platform::utf8::code_points(name.written)) {
        // Checked before the messages that quote the name; this one gives the character by its
        // code point alone.
        if (acts_on_terminal(c)) {
            report(value, std::string(what) + " enthält ein " +
                              (control_character(c) ? "Steuerzeichen" : "Richtungszeichen") + " (" +
                              code_point_name(c) + ")");
            return name;
        }
    }
    const std::u32string characters = platform::utf8::code_points(name.written);
    // Also true for a string without characters, so an empty text is caught here too; the message
    // tells it apart from one made of blanks.
    if (std::all_of(characters.begin(), characters.end(), blank_or_invisible)) {
        report(value, std::string(what) + " ist leer" +
                          (value.as_string()->get().empty()
                               ? ""
                               : " (nur Leerzeichen oder unsichtbare Zeichen)"));
        name.written.clear();
        return name;
    }
    const Cp437Name cp437 = cp437_name(name.written);
    if (cp437.missing) {
        report(value, std::string(what) + " " + quoted(value) + ": das Zeichen " +
                          character_description(*cp437.missing) +
                          " gibt es in Codepage 437 nicht, auch nicht ohne Akzent");
        return name;
    }
    name.cp437 = cp437.cp437;
    if (name.cp437.empty()) {
        report(value, std::string(what) + " ist leer");
    } else if (name.cp437.size() > most) {
        const bool same = platform::cp437_to_utf8(name.cp437) == name.written;
        report(value,
               std::string(what) + " " + quoted(value) + " hat " +
                   std::to_string(name.cp437.size()) + " Zeichen" +
                   (same ? "" : " (als " + quoted_text(platform::cp437_to_utf8(name.cp437)) + ")") +
                   ", höchstens " + std::to_string(most) + " erlaubt");
    } else if (name.written.size() > longest_written_name) {
        report(value, std::string(what) + " " + quoted(value) + " hat als UTF-8 " +
                          std::to_string(name.written.size()) + " Bytes, höchstens " +
                          std::to_string(longest_written_name) +
                          " erlaubt (Akzente und unsichtbare Zeichen zählen mit)");
    }
    return name;
}

std::string Document::code(const toml::node& value, const char* what) {
    const std::string written = normal_form(value.as_string()->get());
    const std::u32string characters = platform::utf8::code_points(written);
    // Counted in code points and not in bytes, so "KÖL" passes as 3 characters although it takes 4
    // bytes.
    if (characters.size() < 2 || characters.size() > 3 ||
        !std::all_of(characters.begin(), characters.end(), letter_or_digit)) {
        report(value, std::string(what) + " " + quoted(value) +
                          " muss aus 2 oder 3 Buchstaben oder Ziffern bestehen");
        return {};
    }
    std::string cp437 = platform::utf8_to_cp437(written);
    // At most three bytes arrive here, so this only ever pads: "SC" becomes "SC ".
    cp437.resize(3, ' ');
    return cp437;
}

// Looks for a clash in two steps: first by the normalised spelling, then, if that is new, by the
// codepage 437 form, in which different spellings can become the same text. An empty cp437 skips
// the second step. The first holder of a spelling keeps its entry, so find goes on returning its
// number.
void NameIndex::add(const toml::node& value, std::size_t number, const std::string& cp437) {
    const std::size_t line = value.source().begin.line;
    const std::string written = normal_form(value.as_string()->get());
    const auto [entry, added] = entries_.insert({written, {number, line, written}});
    const Entry* first = added ? nullptr : &entry->second;
    if (first == nullptr && !cp437.empty()) {
        const auto [same, new_form] = by_cp437_.insert({cp437, {number, line, written}});
        if (!new_form) {
            first = &same->second;
        }
    }
    // Empty names are refused each on its own line already.
    if (written.empty()) {
        return;
    }
    if (first == nullptr) {
        report_look_alike(value, written);
        return;
    }
    // Both sides of the clash are marked, so repeated answers true for the earlier entry as well
    // as for this one.
    repeated_.push_back(number);
    repeated_.push_back(first->number);
    // Where both stand on one line (a list written in one line), the places tell them apart.
    const std::string where = first->line == line
                                  ? " an Stelle " + std::to_string(number) +
                                        " steht schon an Stelle " + std::to_string(first->number)
                                  : " steht schon in Zeile " + std::to_string(first->line);
    std::string message = std::string(what_) + " " + quoted(value) + where;
    // True when the spellings differ and just the codepage 437 forms agree; the message then shows
    // the other spelling and the text they share.
    if (first->written != written) {
        message += " (als " + quoted_text(first->written) +
                   "; auf dem Bildschirm und auf Papier "
                   "sind beide " +
                   quoted_text(platform::cp437_to_utf8(cp437)) + ")";
    }
    document_.report(value, message);
}

namespace {

// The characters of a name beyond Latin, as a message names them: "„Н“ (U+041D CYRILLIC
// CAPITAL LETTER EN), …", at most three.
std::string beyond_latin_characters(const std::string& name) {
    std::string named;
    std::size_t count = 0;
    for (const char32_t c : platform::utf8::code_points(name)) {
        // The Latin letters with their accented forms lie below U+0300, where the combining marks
        // begin.
        if (c < 0x0300) {
            continue;
        }
        // A fourth such character is not named but replaced by the ellipsis.
        if (++count > 3) {
            return named + ", …";
        }
        named += (named.empty() ? "" : ", ") + character_description(c);
    }
    return named;
}

}  // namespace

// Looks for an earlier name with the same skeleton and reports the first one met. A pair is
// compared only if at least one of the two goes beyond Latin, so two Latin names are never
// reported here. The name is not marked as repeated.
void NameIndex::report_look_alike(const toml::node& value, const std::string& written) {
    const bool beyond = beyond_latin(written);
    std::optional<std::string> own;
    for (const auto& [name, entry] : entries_) {
        // add has already entered the new name, so it has to be kept from matching itself.
        if (name == written || !(beyond || beyond_latin(name))) {
            continue;
        }
        if (!own) {
            // Worked out at the first pair that needs it and then kept for the rest of the loop.
            own = skeleton(written);
        }
        if (skeleton(name) != *own) {
            continue;
        }
        document_.report(value, std::string(what_) + " " + quoted(value) + " sieht aus wie " +
                                    inert(name) + " (Zeile " + std::to_string(entry.line) +
                                    ") und ist doch ein anderer Name (" +
                                    (beyond ? "darin " + beyond_latin_characters(written)
                                            : "dort " + beyond_latin_characters(name)) +
                                    "); einen Namen wählen, der anders aussieht");
        return;
    }
}

// Normalises the name as add does, so both meet in the same spelling. 0 stands for not found,
// which requires that entries are numbered from 1.
std::size_t NameIndex::find(const std::string& name) const {
    const auto entry = entries_.find(normal_form(name));
    return entry == entries_.end() ? 0 : entry->second.number;
}

bool NameIndex::repeated(std::size_t number) const {
    return std::find(repeated_.begin(), repeated_.end(), number) != repeated_.end();
}

bool Repeats::note(std::size_t number, const toml::node& at) {
    // The first use stores its line, no second node and a count of 1. If the number is already
    // there, insert changes nothing and returns the existing entry, which the lines below update.
    const auto [uses, first] = uses_.insert({number, {at.source().begin.line, nullptr, 1}});
    if (first) {
        return true;
    }
    // Keeps the second use and lets later ones just raise the count, since report places its
    // message there. The node is held by address and must still exist by then.
    if (uses->second.second == nullptr) {
        uses->second.second = &at;
    }
    ++uses->second.count;
    return false;
}

// Gives one message per repeated number, however often it was used: a third use turns "zweimal"
// into "dreimal", a fourth gives "4-mal".
void Repeats::report(Document& document, const char* list) const {
    for (const auto& [number, uses] : uses_) {
        if (uses.second == nullptr) {
            continue;
        }
        const std::string times = uses.count == 2   ? "zweimal"
                                  : uses.count == 3 ? "dreimal"
                                                    : std::to_string(uses.count) + "-mal";
        document.report(*uses.second, quoted(*uses.second) + " steht " + times + " in " + list +
                                          " (schon in Zeile " + std::to_string(uses.first_line) +
                                          ")");
    }
}

// Needs a text node, as the result of as_string is used without a test.
std::string quoted(const toml::node& value) { return quoted_text(value.as_string()->get()); }

}  // namespace season
