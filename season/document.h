#pragma once

#include <toml++/toml.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "season/problems.h"

namespace season {

// A season file read as TOML, with the problems found in it so far. Checks go on after a
// problem, so that one run names every fault of the file.
class Document {
public:
    explicit Document(std::string_view text);

    // The file's top table; none when it is no UTF-8 or no TOML (a problem then says where).
    const toml::table* root() const { return root_ ? &*root_ : nullptr; }
    // Every problem, in the order of the lines.
    Problems problems() const;

    void report(std::size_t line, std::string message);
    void report(const toml::node& at, std::string message);

    // Reports every key of table that the form does not know.
    void check_keys(const toml::table& table, std::initializer_list<std::string_view> known);
    void check_keys(const toml::table& table, std::span<const std::string_view> known);
    // The list under key whose entries are all tables (written [[key]]), or the list of texts
    // under key; none, reported, when it is missing or of another kind.
    const toml::array* tables(const toml::table& table, std::string_view key);
    const toml::array* texts(const toml::table& table, std::string_view key);
    // The text under key, reported when missing or no text.
    const toml::node* text(const toml::table& table, std::string_view key);
    // The optional address under key: an https address of at most 2000 characters without
    // blanks, quotes or angle brackets, reported otherwise; empty when there is none.
    std::string address(const toml::table& table, std::string_view key);
    // A list's count, reported unless it lies within count; plural names its entries.
    void check_count(const toml::node& list, std::size_t found, Count count, const char* plural);

    // A name as written (in normal form) and as CP437, where characters code page 437 lacks
    // are written in Latin letters without accents; reported unless the CP437 form has 1 to
    // most characters, none a control character, a bidi control or one without a CP437 form,
    // and the name as written fits longest_written_name. what says what the name is, for the
    // message.
    struct Name {
        std::string written;
        std::string cp437;
    };
    Name name(const toml::node& value, const char* what, std::size_t most);
    // A short code as CP437, two or three letters or digits; a two-letter one is padded with a
    // blank to three.
    std::string code(const toml::node& value, const char* what);

private:
    std::optional<toml::table> root_;
    Problems problems_;
};

// The names a list refers to, with the line each is written on: the second use of a name, or
// of a name with the same CP437 form, is reported once, pointing to the first; so is a name that
// looks like an earlier one though written in other letters.
class NameIndex {
public:
    NameIndex(Document& document, const char* what) : document_(document), what_(what) {}
    // Enters the name of entry number (its place in its list), whose CP437 form is cp437;
    // reported when the name is taken.
    void add(const toml::node& value, std::size_t number, const std::string& cp437);
    // The number of the entry a text names (compared in normal form), 0 when there is none.
    std::size_t find(const std::string& name) const;
    // Whether entry number has a name given twice (it or another entry repeats it): checks
    // that follow from the names leave it out, as its fault is reported already.
    bool repeated(std::size_t number) const;

private:
    // Reports a new name that looks like one entered before, written in another script.
    void report_look_alike(const toml::node& value, const std::string& written);

    struct Entry {
        std::size_t number;
        std::size_t line;
        std::string written;
    };
    Document& document_;
    const char* what_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, Entry> by_cp437_;
    std::vector<std::size_t> repeated_;
};

// The entries of one list (a tip list, a predicted table) that name the same entry more than
// once: each is reported once, where it is named the second time, with how often it is named
// and the line of its first use.
class Repeats {
public:
    // Notes that the text at names entry number; false when the list named it before.
    bool note(std::size_t number, const toml::node& at);
    // Reports each entry named more than once: "\"X\" steht zweimal in dieser Tipliste (schon
    // in Zeile 5)", list naming the list.
    void report(Document& document, const char* list) const;

private:
    struct Uses {
        std::size_t first_line;
        const toml::node* second;
        std::size_t count;
    };
    std::map<std::size_t, Uses> uses_;
};

// A text as the message quotes it, in quotes, with what would act on the terminal shown as
// U+XXXX.
std::string quoted(const toml::node& value);

}  // namespace season
