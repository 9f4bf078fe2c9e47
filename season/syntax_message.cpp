#include "season/syntax_message.h"

#include <array>
#include <optional>

#include "season/names.h"
#include "text/cp437.h"

namespace season {

namespace {

struct Description {
    std::string_view scope;   // "string", "array", "table header", ...
    std::string_view reason;  // what the reader expected and saw
};

Description split(std::string_view description) {
    constexpr std::string_view lead = "Error while parsing ";
    if (description.substr(0, lead.size()) == lead) {
        description.remove_prefix(lead.size());
        if (const auto colon = description.find(": "); colon != std::string_view::npos) {
            return {description.substr(0, colon), description.substr(colon + 2)};
        }
    }
    return {{}, description};
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The character at line and column of text (both from 1), none past the end of the line.
std::optional<char32_t> character_at(std::string_view text, std::size_t line, std::size_t column) {
    for (std::size_t l = 1; l < line; ++l) {
        const auto newline = text.find('\n');
        if (newline == std::string_view::npos) {
            return std::nullopt;
        }
        text.remove_prefix(newline + 1);
    }
    const std::u32string characters = platform::utf8_to_unicode(text.substr(0, text.find('\n')));
    if (column == 0 || column > characters.size()) {
        return std::nullopt;
    }
    return characters[column - 1];
}

// The quoted part of "... 'X'" at the end of a reason (a key, a character), as written there.
std::string_view last_quoted(std::string_view reason) {
    const auto close = reason.rfind('\'');
    if (close == std::string_view::npos || close == 0) {
        return {};
    }
    const auto open = reason.rfind('\'', close - 1);
    return open == std::string_view::npos ? std::string_view{}
                                          : reason.substr(open + 1, close - open - 1);
}

bool typographic_quote(char32_t c) {
    return std::u32string_view(
               U"\u201E\u201C\u201D\u201A\u2018\u2019\u00AB\u00BB\u2039\u203A\u201F\u201B\u2033"
               U"\u00B4\u0060")
               .find(c) != std::u32string_view::npos;
}

bool letter_beyond_ascii(char32_t c) { return c >= 0x80 && !typographic_quote(c); }

constexpr std::string_view typographic =
    "typografische Anführungszeichen; Texte in gerade Anführungszeichen setzen: name = \"Mensah\"";

std::string seen(char32_t c) {
    if (c == U'\n' || c == U'\r') {
        return "das Zeilenende";
    }
    return character_description(c);
}

// The reason of an error in a table header [name] or [[name]].
std::string table_header(std::string_view reason, std::optional<char32_t> at) {
    if (starts_with(reason, "expected ']'")) {
        if (at && letter_beyond_ascii(*at)) {
            return "im Tabellennamen steht " + seen(*at) +
                   "; Tabellennamen schreiben Umlaute aus: [[torschuetzen]] (ue für ü)";
        }
        if (!at || *at == U'\n' || *at == U'\r' || *at == U'#') {
            return "im Tabellenkopf fehlt die schließende ]; [[torschuetzen]] oder [[tipper]] "
                   "schreiben";
        }
        return "im Tabellennamen steht " + seen(*at) +
               "; Tabellennamen bestehen aus Buchstaben ohne Umlaute, Ziffern, - und _, z. B. "
               "[[tipper]]";
    }
    if (contains(reason, "brackets must be contiguous")) {
        return "[[ und ]] ohne Leerzeichen dazwischen schreiben: [[tipper]]";
    }
    if (starts_with(reason, "expected a comment or whitespace")) {
        return "hinter dem Tabellenkopf steht noch " + (at ? seen(*at) : std::string("etwas")) +
               "; [[torschuetzen]] oder [[tipper]] allein auf eine Zeile schreiben";
    }
    if (contains(reason, "blank bare keys")) {
        return "leerer Tabellenname; [[torschuetzen]] oder [[tipper]] schreiben";
    }
    return {};
}

// Two definitions of one key or table.
std::string defined_twice(std::string_view reason) {
    const std::string key = inert(last_quoted(reason));
    if (contains(reason, "as array-of-tables") || contains(reason, "as table")) {
        return "\"" + key +
               "\" ist oben schon anders festgelegt; jede Liste nur in einer Form "
               "schreiben, als [[" +
               key + "]] für jeden Eintrag oder als " + key + " = [...]";
    }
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

std::string value_message(std::optional<char32_t> at) {
    if (at && typographic_quote(*at)) {
        return std::string(typographic);
    }
    return "ein Wert, der weder Text noch Zahl noch Liste ist; Texte in gerade "
           "Anführungszeichen setzen (\"...\"), Listen in [ ]";
}

bool number_scope(std::string_view scope) {
    return contains(scope, "integer") || contains(scope, "floating-point");
}

bool date_scope(std::string_view scope) {
    return scope == "date" || scope == "time" || starts_with(scope, "date-time");
}

// The German reason for the reader's, empty when none of the known ones fits.
std::string reason_in_german(const Description& d, std::optional<char32_t> at) {
    const std::string_view scope = d.scope;
    const std::string_view reason = d.reason;
    if (scope == "string" || scope == "literal string") {
        if (contains(reason, "control characters") || contains(reason, "end-of-file")) {
            const char* quote = scope == "string" ? "\"" : "'";
            return std::string(
                       "ein Text ohne schließendes Anführungszeichen; den Text in "
                       "derselben Zeile mit ") +
                   quote + " beenden";
        }
        if (contains(reason, "escape sequence")) {
            return "unbekannte Escape-Folge " + inert(last_quoted(reason)) +
                   " im Text; einen Backslash als \\\\ schreiben";
        }
        if (contains(reason, "surrogates")) {
            return "ein Ersatzzeichen (U+D800 bis U+DFFF) im Text; die Datei als UTF-8 speichern";
        }
        if (contains(reason, "line-ending backslashes")) {
            return "ein Backslash vor dem Zeilenende im Text; ihn entfernen oder als \\\\ "
                   "schreiben";
        }
    }
    if (scope == "unicode scalar sequence" || contains(reason, "U+10FFFF")) {
        return "ungültige Escape-Folge \\u im Text; \\u mit genau vier Hexadezimalziffern, "
               "\\U mit acht schreiben, oder das Zeichen selbst";
    }
    if (scope == "comment") {
        return "ein Steuerzeichen im Kommentar; es entfernen";
    }
    if (scope == "table header") {
        if (std::string header = table_header(reason, at); !header.empty()) {
            return header;
        }
    }
    if (contains(reason, "cannot redefine existing")) {
        return defined_twice(reason);
    }
    if (contains(reason, "into existing inline table")) {
        return "eine Tabelle in { } kann später nicht ergänzt werden; alle Schlüssel in die "
               "{ } schreiben";
    }
    if (contains(reason, "could not determine value type")) {
        return value_message(at);
    }
    if (scope == "array") {
        if (at && typographic_quote(*at)) {
            return std::string(typographic);
        }
        if (contains(reason, "saw comma")) {
            return "zwei Kommas ohne Eintrag dazwischen in der Liste; eines entfernen";
        }
        if (contains(reason, "end-of-file")) {
            return "die Liste wird nicht geschlossen; sie mit ] beenden";
        }
        if (starts_with(reason, "expected comma or closing ']'")) {
            return "in der Liste fehlt ein Komma oder die schließende ]; Einträge mit , "
                   "trennen und die Liste mit ] schließen";
        }
    }
    if (scope == "inline table") {
        return "eine Tabelle in { } ist nicht richtig geschrieben; Schlüssel = Wert mit , "
               "trennen und mit } schließen";
    }
    if (starts_with(reason, "expected '='")) {
        if (at && typographic_quote(*at)) {
            return std::string(typographic);
        }
        return "nach dem Schlüssel fehlt das =; Schlüssel = Wert schreiben, z. B. name = "
               "\"Mensah\"";
    }
    if (starts_with(reason, "expected value,")) {
        return "nach dem = fehlt der Wert; z. B. name = \"Mensah\" schreiben";
    }
    if (starts_with(reason, "expected a comment or whitespace")) {
        if (at && typographic_quote(*at)) {
            return std::string(typographic);
        }
        return "hinter dem Wert steht noch " + (at ? seen(*at) : std::string("etwas")) +
               "; jeder Schlüssel = Wert auf eine eigene Zeile, Kommentare mit # beginnen";
    }
    if (starts_with(reason, "expected keys, tables, whitespace or comments") ||
        starts_with(reason, "expected bare key starting character")) {
        if (at && typographic_quote(*at)) {
            return std::string(typographic);
        }
        if (at && letter_beyond_ascii(*at)) {
            return "ein Schlüssel mit " + seen(*at) +
                   "; Schlüssel schreiben Umlaute aus (ue für ü) und bestehen aus Buchstaben, "
                   "Ziffern, - und _";
        }
        return (at ? seen(*at) : std::string("dies")) +
               " kann keine Zeile beginnen; eine Zeile beginnt mit einem Schlüssel (name = ...), "
               "[[tabelle]] oder # für einen Kommentar";
    }
    if (contains(reason, "multi-line strings are prohibited")) {
        return "ein mehrzeiliger Text als Schlüssel; Schlüssel in eine Zeile schreiben";
    }
    if (number_scope(scope) || contains(reason, "underscores") ||
        starts_with(reason, "numeric value too long")) {
        return "keine gültige Zahl; Zahlen nur aus Ziffern ohne führende Null schreiben, Namen "
               "und Kürzel in gerade Anführungszeichen (\"...\")";
    }
    if (date_scope(scope)) {
        return "kein gültiges Datum und keine gültige Uhrzeit; Texte in gerade "
               "Anführungszeichen setzen (\"...\")";
    }
    if (scope == "boolean") {
        return value_message(at);
    }
    if (starts_with(reason, "expected space or tab")) {
        return (at ? seen(*at) : std::string("ein besonderes Leerzeichen")) +
               " zwischen Schlüssel, = und Wert; dort gewöhnliche Leerzeichen schreiben";
    }
    if (contains(reason, "vertical tabs")) {
        return "ein Seitenvorschub oder vertikaler Tabulator; ihn entfernen";
    }
    if (contains(reason, "after '\\r'")) {
        return "ein Wagenrücklauf ohne Zeilenvorschub; die Datei mit gewöhnlichen Zeilenenden "
               "speichern";
    }
    if (contains(reason, "unexpected control character") ||
        contains(reason, "control characters")) {
        return "ein Steuerzeichen; es entfernen";
    }
    if (contains(reason, "nested value depth")) {
        return "Listen oder Tabellen zu tief ineinander geschachtelt";
    }
    if (contains(reason, "end-of-file")) {
        return "die Datei endet mitten in einem Eintrag; den Eintrag vervollständigen";
    }
    return {};
}

}  // namespace

std::string syntax_message(std::string_view description, std::string_view text, std::size_t line,
                           std::size_t column) {
    const Description d = split(description);
    const std::optional<char32_t> at = character_at(text, line, column);
    std::string reason = reason_in_german(d, at);
    if (reason.empty()) {
        // A fault no line above knows: the reader's own words, in a German frame.
        reason = "die Datei ist hier kein gültiges TOML (der Leser meldet: " + inert(description) +
                 "); die Zeile mit den Beispielen im Handbuch vergleichen";
    }
    return "Syntaxfehler in Spalte " + std::to_string(column) + ": " + reason;
}

}  // namespace season
