/*
 * Turns the TOML reader's English account of a syntax error into one German line. syntax_message
 * cuts the description into a scope and a reason, fetches the character at which the reader
 * stopped, and passes the three on as a Seen. The table of rows is then tried from top to bottom:
 * a row that fits either holds a fixed line or calls a function that builds one from the Seen. A
 * function may return an empty line to pass the error on to later rows, so the order of the rows
 * is part of the logic, with narrow rows ahead of general ones. If no row yields a line, the
 * reader's own words are quoted in a German frame.
 */
#include "season/syntax_message.h"

#include <array>
#include <optional>

#include "season/names.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace season {

namespace {

// Both parts are views into the description given to split, so they last only as long as its
// characters do.
struct Description {
    std::string_view scope;   // "string", "array", "table header", ...
    std::string_view reason;  // what the reader expected and saw
};

// "Error while parsing array: expected comma" gives the scope "array" and the reason "expected
// comma". Without a colon after the lead the scope is empty and the reason is what follows the
// lead; without the lead the reason is the whole description.
Description split(std::string_view description) {
    constexpr std::string_view lead = "Error while parsing ";
    if (description.substr(0, lead.size()) == lead) {
        description.remove_prefix(lead.size());
        // The first ": " ends the scope, so further colons stay in the reason.
        if (const auto colon = description.find(": "); colon != std::string_view::npos) {
            return {description.substr(0, colon), description.substr(colon + 2)};
        }
    }
    return {{}, description};
}

bool starts_with(std::string_view text, std::string_view prefix) {
    // substr shortens the count to what is there, so a text shorter than the prefix compares
    // unequal instead of being read past its end.
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The character at line and column of text (both from 1), none past the end of the line.
std::optional<char32_t> character_at(std::string_view text, std::size_t line, std::size_t column) {
    // Drops the line - 1 lines before the wanted one; when a newline is missing on the way, the
    // text has no such line.
    for (std::size_t l = 1; l < line; ++l) {
        const auto newline = text.find('\n');
        if (newline == std::string_view::npos) {
            return std::nullopt;
        }
        text.remove_prefix(newline + 1);
    }
    // Columns count code points, not bytes: in "tür = 1" column 3 is r, although ü takes two
    // bytes. The newline is cut off, so a stop on it yields none, while a carriage return before
    // it still counts as a character. On a last line without a newline, find gives npos and substr
    // takes the rest.
    const std::u32string characters = platform::utf8::code_points(text.substr(0, text.find('\n')));
    // Column 0 has to be caught here, since column - 1 would wrap around to a huge index.
    if (column == 0 || column > characters.size()) {
        return std::nullopt;
    }
    return characters[column - 1];
}

// The quoted part of "... 'X'" at the end of a reason (a key, a character), as written there.
std::string_view last_quoted(std::string_view reason) {
    // Searching from the end finds the last pair of quotes, and text behind that pair is ignored:
    // "existing table 'tipper' as array-of-tables" gives tipper.
    const auto close = reason.rfind('\'');
    // With the only quote at position 0, close - 1 would wrap to npos and the second search would
    // find the same quote again.
    if (close == std::string_view::npos || close == 0) {
        return {};
    }
    const auto open = reason.rfind('\'', close - 1);
    return open == std::string_view::npos ? std::string_view{}
                                          : reason.substr(open + 1, close - open - 1);
}

bool typographic_quote(char32_t c) {
    // Besides the curly and angle quotes the set holds the double prime and the free-standing
    // accents ´ and `. The straight " and ' are left out, because TOML itself uses them.
    return std::u32string_view(
               U"\u201E\u201C\u201D\u201A\u2018\u2019\u00AB\u00BB\u2039\u203A\u201F\u201B\u2033"
               U"\u00B4\u0060")
               .find(c) != std::u32string_view::npos;
}

// Everything outside ASCII counts except the quotes above, so a dash or a special blank passes
// too, not just letters.
bool letter_beyond_ascii(char32_t c) { return c >= 0x80 && !typographic_quote(c); }

// Shared by the rows for integers, floating-point numbers, underscores and overlong numbers, so a
// change of wording shows in all of them.
constexpr std::string_view number_line =
    "keine gültige Zahl; Zahlen nur aus Ziffern ohne führende Null schreiben, Namen und Kürzel in "
    "gerade Anführungszeichen (\"...\")";
constexpr std::string_view date_line =
    "kein gültiges Datum und keine gültige Uhrzeit; Texte in gerade Anführungszeichen setzen "
    "(\"...\")";

constexpr std::string_view typographic =
    "typografische Anführungszeichen; Texte in gerade Anführungszeichen setzen: name = \"Mensah\"";

std::string described(char32_t c) {
    // A line break printed as a character would break up the one-line message, so it is named in
    // words.
    if (c == U'\n' || c == U'\r') {
        return "das Zeilenende";
    }
    return character_description(c);
}

// What the reader saw: its description's scope and reason, and the character where it stopped.
struct Seen {
    std::string_view scope;
    std::string_view reason;
    // None at the end of a line or of the file as well as for a position outside the text, so a
    // function that uses it needs wording for that case.
    std::optional<char32_t> at;
};

// The empty line for any other character makes reason_in_german go on to the next row. That is why
// rows with this function stand directly before a row with the same pattern or before narrower
// ones of the same scope.
std::string typographic_only(const Seen& seen) {
    return seen.at && typographic_quote(*seen.at) ? std::string(typographic) : std::string();
}

std::string unterminated_text(const Seen& seen) {
    return std::string(
               "ein Text ohne schließendes Anführungszeichen; den Text in derselben Zeile "
               "mit ") +
           (seen.scope == "string" ? "\"" : "'") + " beenden";
}

std::string unknown_escape(const Seen& seen) {
    // The escape comes from the user's file, so it goes through inert before it enters the
    // message.
    return "unbekannte Escape-Folge " + inert(last_quoted(seen.reason)) +
           " im Text; einen Backslash als \\\\ schreiben";
}

std::string header_not_closed(const Seen& seen) {
    const std::optional<char32_t> at = seen.at;
    // [[torschützen]] stops the reader at ü and gets the advice on umlauts. This test has to
    // precede the last return, whose general wording would otherwise cover ü as well.
    if (at && letter_beyond_ascii(*at)) {
        return "im Tabellennamen steht " + described(*at) +
               "; Tabellennamen schreiben Umlaute aus: [[torschuetzen]] (ue für ü)";
    }
    // Nothing more on the line, or only a comment, means the bracket was left out; any other
    // character is one that a table name cannot hold.
    if (!at || *at == U'\n' || *at == U'\r' || *at == U'#') {
        return "im Tabellenkopf fehlt die schließende ]; [[torschuetzen]] oder [[tipper]] "
               "schreiben";
    }
    return "im Tabellennamen steht " + described(*at) +
           "; Tabellennamen bestehen aus Buchstaben ohne Umlaute, Ziffern, - und _, z. B. "
           "[[tipper]]";
}

std::string after_header(const Seen& seen) {
    return "hinter dem Tabellenkopf steht noch " +
           (seen.at ? described(*seen.at) : std::string("etwas")) +
           "; [[torschuetzen]] oder [[tipper]] allein auf eine Zeile schreiben";
}

// Two definitions of one key or table.
std::string defined_twice(const Seen& seen) {
    const std::string_view reason = seen.reason;
    const std::string key = inert(last_quoted(reason));
    // Tested first: "cannot redefine existing table 'tipper' as array-of-tables" also begins with
    // the words tested further down, but there the two definitions differ in form and the advice
    // must differ too.
    if (contains(reason, "as array-of-tables") || contains(reason, "as table")) {
        return "\"" + key +
               "\" ist oben schon anders festgelegt; jede Liste nur in einer Form "
               "schreiben, als [[" +
               key + "]] für jeden Eintrag oder als " + key + " = [...]";
    }
    // This line names no key, unlike the other three.
    if (contains(reason, "as dotted key-value pair")) {
        return "ein Schlüssel steht zweimal; einen davon entfernen oder umbenennen";
    }
    if (starts_with(reason, "cannot redefine existing table")) {
        return "die Tabelle [" + key + "] steht zweimal; für eine Liste [[" + key + "]] schreiben";
    }
    return "der Schlüssel \"" + key +
           "\" steht zweimal in diesem Eintrag; einen davon entfernen (ein neuer Eintrag "
           "beginnt mit seiner Zeile [[...]])";
}

std::string no_value(const Seen& seen) {
    // In name = „Mensah“ the value starts with a typographic quote, and the advice on quotes helps
    // more than the general line on values.
    if (std::string quotes = typographic_only(seen); !quotes.empty()) {
        return quotes;
    }
    return "ein Wert, der weder Text noch Zahl noch Liste ist; Texte in gerade "
           "Anführungszeichen setzen (\"...\"), Listen in [ ]";
}

std::string after_value(const Seen& seen) {
    return "hinter dem Wert steht noch " + (seen.at ? described(*seen.at) : std::string("etwas")) +
           "; jeder Schlüssel = Wert auf eine eigene Zeile, Kommentare mit # beginnen";
}

std::string no_line_start(const Seen& seen) {
    const std::optional<char32_t> at = seen.at;
    // Typographic quotes do not get this far by way of the rows, as the row before each use of
    // this function has already answered them.
    if (at && letter_beyond_ascii(*at)) {
        return "ein Schlüssel mit " + described(*at) +
               "; Schlüssel schreiben Umlaute aus (ue für ü) und bestehen aus Buchstaben, "
               "Ziffern, - und _";
    }
    return (at ? described(*at) : std::string("dies")) +
           " kann keine Zeile beginnen; eine Zeile beginnt mit einem Schlüssel (name = ...), "
           "[[tabelle]] oder # für einen Kommentar";
}

std::string odd_blank(const Seen& seen) {
    return (seen.at ? described(*seen.at) : std::string("ein besonderes Leerzeichen")) +
           " zwischen Schlüssel, = und Wert; dort gewöhnliche Leerzeichen schreiben";
}

// A part of the reader's description a row looks for: anything, one of the names separated by
// "|", a beginning, or a part anywhere.
struct Pattern {
    enum Kind { any, is, starts, holds } kind;
    // Ignored for any; for is, whole names with "|" between them.
    std::string_view text;
};

constexpr Pattern any{Pattern::any, {}};
constexpr Pattern is(std::string_view names) { return {Pattern::is, names}; }
constexpr Pattern starts(std::string_view text) { return {Pattern::starts, text}; }
constexpr Pattern holds(std::string_view text) { return {Pattern::holds, text}; }

bool matches(const Pattern& pattern, std::string_view text) {
    switch (pattern.kind) {
        case Pattern::any:
            return true;
        case Pattern::starts:
            return starts_with(text, pattern.text);
        case Pattern::holds:
            return contains(text, pattern.text);
        // Leaves the switch for the loop below, which compares the names one by one.
        case Pattern::is:
            break;
    }
    // "literal string" against "string|literal string": the first name "string" differs, the bar
    // and all before it are dropped, and the second name is equal. Whole names are compared, so
    // "string" alone does not cover "literal string".
    for (std::string_view names = pattern.text;;) {
        const auto bar = names.find('|');
        if (names.substr(0, bar) == text) {
            return true;
        }
        // Checked after the comparison, so that the last name, which has no bar behind it, is
        // compared as well.
        if (bar == std::string_view::npos) {
            return false;
        }
        names.remove_prefix(bar + 1);
    }
}

// A known syntax error: the reader's scope, what it says, and the German line; or the function
// that makes the line from what was seen, where an empty line leaves the error to the rows below.
struct Row {
    Pattern scope;
    Pattern says;
    std::string_view german;
    // Null for a row with a fixed line; when set, german is not looked at.
    std::string (*make)(const Seen&) = nullptr;
};

// The first row that fits gives the line.
const Row rows[] = {
    {is("string|literal string"), holds("control characters"), {}, unterminated_text},
    {is("string|literal string"), holds("end-of-file"), {}, unterminated_text},
    {is("string|literal string"), holds("escape sequence"), {}, unknown_escape},
    {is("string|literal string"), holds("surrogates"),
     "ein Ersatzzeichen (U+D800 bis U+DFFF) im Text; die Datei als UTF-8 speichern"},
    {is("string|literal string"), holds("line-ending backslashes"),
     "ein Backslash vor dem Zeilenende im Text; ihn entfernen oder als \\\\ schreiben"},
    {is("unicode scalar sequence"), any,
     "ungültige Escape-Folge \\u im Text; \\u mit genau vier Hexadezimalziffern, \\U mit acht "
     "schreiben, oder das Zeichen selbst"},
    {any, holds("U+10FFFF"),
     "ungültige Escape-Folge \\u im Text; \\u mit genau vier Hexadezimalziffern, \\U mit acht "
     "schreiben, oder das Zeichen selbst"},
    {is("comment"), any, "ein Steuerzeichen im Kommentar; es entfernen"},
    {is("table header"), starts("expected ']'"), {}, header_not_closed},
    {is("table header"), holds("brackets must be contiguous"),
     "[[ und ]] ohne Leerzeichen dazwischen schreiben: [[tipper]]"},
    {is("table header"), starts("expected a comment or whitespace"), {}, after_header},
    {is("table header"), holds("blank bare keys"),
     "leerer Tabellenname; [[torschuetzen]] oder [[tipper]] schreiben"},
    {any, holds("cannot redefine existing"), {}, defined_twice},
    {any, holds("into existing inline table"),
     "eine Tabelle in { } kann später nicht ergänzt werden; alle Schlüssel in die { } schreiben"},
    {any, holds("could not determine value type"), {}, no_value},
    {is("array"), any, {}, typographic_only},
    {is("array"), holds("saw comma"),
     "zwei Kommas ohne Eintrag dazwischen in der Liste; eines entfernen"},
    {is("array"), holds("end-of-file"), "die Liste wird nicht geschlossen; sie mit ] beenden"},
    {is("array"), starts("expected comma or closing ']'"),
     "in der Liste fehlt ein Komma oder die schließende ]; Einträge mit , trennen und die Liste "
     "mit ] schließen"},
    {is("inline table"), any,
     "eine Tabelle in { } ist nicht richtig geschrieben; Schlüssel = Wert mit , trennen und mit } "
     "schließen"},
    {any, starts("expected '='"), {}, typographic_only},
    {any, starts("expected '='"),
     "nach dem Schlüssel fehlt das =; Schlüssel = Wert schreiben, z. B. name = \"Mensah\""},
    {any, starts("expected value,"),
     "nach dem = fehlt der Wert; z. B. name = \"Mensah\" schreiben"},
    {any, starts("expected a comment or whitespace"), {}, typographic_only},
    {any, starts("expected a comment or whitespace"), {}, after_value},
    {any, starts("expected keys, tables, whitespace or comments"), {}, typographic_only},
    {any, starts("expected keys, tables, whitespace or comments"), {}, no_line_start},
    {any, starts("expected bare key starting character"), {}, typographic_only},
    {any, starts("expected bare key starting character"), {}, no_line_start},
    {any, holds("multi-line strings are prohibited"),
     "ein mehrzeiliger Text als Schlüssel; Schlüssel in eine Zeile schreiben"},
    {holds("integer"), any, number_line},
    {holds("floating-point"), any, number_line},
    {any, holds("underscores"), number_line},
    {any, starts("numeric value too long"), number_line},
    {is("date|time"), any, date_line},
    {starts("date-time"), any, date_line},
    {is("boolean"), any, {}, no_value},
    {any, starts("expected space or tab"), {}, odd_blank},
    {any, holds("vertical tabs"), "ein Seitenvorschub oder vertikaler Tabulator; ihn entfernen"},
    {any, holds("after '\\r'"),
     "ein Wagenrücklauf ohne Zeilenvorschub; die Datei mit gewöhnlichen Zeilenenden speichern"},
    {any, holds("unexpected control character"), "ein Steuerzeichen; es entfernen"},
    {any, holds("control characters"), "ein Steuerzeichen; es entfernen"},
    {any, holds("nested value depth"), "Listen oder Tabellen zu tief ineinander geschachtelt"},
    {any, holds("end-of-file"),
     "die Datei endet mitten in einem Eintrag; den Eintrag vervollständigen"},
};

// The German reason for the reader's, empty when no row fits.
std::string reason_in_german(const Seen& seen) {
    for (const Row& row : rows) {
        // Both patterns must fit. A description without a scope can only reach rows whose scope is
        // any, since the other scope patterns all ask for some text.
        if (!matches(row.scope, seen.scope) || !matches(row.says, seen.reason)) {
            continue;
        }
        if (row.make == nullptr) {
            return std::string(row.german);
        }
        // For an array whose reason holds "saw comma", the first array row fits but yields nothing
        // unless a typographic quote stands there; the search then reaches the row on two commas.
        // A new general row placed above a narrower one would hide it.
        if (std::string line = row.make(seen); !line.empty()) {
            return line;
        }
    }
    return {};
}

}  // namespace

std::string syntax_message(std::string_view description, std::string_view text, std::size_t line,
                           std::size_t column) {
    const Description d = split(description);
    // The Seen holds views into description and lives only for this call; the result is a string
    // of its own.
    std::string reason = reason_in_german({d.scope, d.reason, character_at(text, line, column)});
    // Also reached when rows fitted but each of their functions returned an empty line.
    if (reason.empty()) {
        // A fault no line above knows: the reader's own words, in a German frame.
        reason = "die Datei ist hier kein gültiges TOML (der Leser meldet: " + inert(description) +
                 "); die Zeile mit den Beispielen im Handbuch vergleichen";
    }
    // Only the column is named; line serves to find the character and does not appear in the
    // message.
    return "Syntaxfehler in Spalte " + std::to_string(column) + ": " + reason;
}

}  // namespace season
