#include "season/names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "modules/module.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "unicode_module/interface.h"

// Linked into the unit tests and the fuzz targets, which then need no module file; absent from
// the programs, which load the module. This declaration makes it weak.
// NOLINTNEXTLINE(readability-redundant-declaration)
extern "C" __attribute__((weak)) const TippspielUnicode* tippspiel_unicode();

namespace season {

namespace {

constexpr const char* module_file = "tippspiel-unicode.so";

// Most names are letters of code page 437 and need no Unicode tables: every character below
// U+0300 is in normal form C on its own and combines with none of the others, and the ones
// that code page 437 has are kept as they are. Only other names load the module.
constexpr char32_t first_combining = 0x0300;

bool quick(char32_t c) { return c < first_combining; }

// What cp437_name keeps as it is without asking the module: printable ASCII and the letters
// and signs of code page 437 below U+0300.
bool quick_cp437(char32_t c) {
    return (c >= 0x20 && c < 0x7F) ||
           (c >= 0xA0 && quick(c) && platform::high_cp437_byte(c).has_value());
}

// Controls, which a name must not hold: reported as such, they need no Unicode tables.
bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Below U+0300 a character is seen on its own unless it is a control, a blank or one of the
// two that print nothing (the no-break space and the soft hyphen).
bool quick_shown_alone(char32_t c) { return c > 0x20 && c != 0x7F && c != 0xA0 && c != 0xAD; }

using platform::utf8::strict_code_points;

// The first character of a season file's text that its checks would leave to the module: U+FFFD
// for text that is no UTF-8; none when there is none.
std::optional<char32_t> first_for_module(std::string_view utf8) {
    const std::optional<std::u32string> points = strict_code_points(utf8);
    if (!points) {
        return U'\uFFFD';
    }
    for (const char32_t c : *points) {
        if (!control(c) && !quick_cp437(c)) {
            return c;
        }
    }
    return std::nullopt;
}

std::string code_point(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The module, loaded on first use; null with the reason in `why` when it cannot be.
struct Module {
    const TippspielUnicode* functions = nullptr;
    std::string why;
};

const Module& module() {
    static const Module loaded = []() -> Module {
        if (tippspiel_unicode != nullptr) {
            return {tippspiel_unicode(), {}};
        }
        const platform::Loaded library = platform::open_own_module(module_file);
        if (library.handle == nullptr) {
            return {nullptr, library.error};
        }
        using Entry = const TippspielUnicode* (*)();
        const auto entry =
            reinterpret_cast<Entry>(platform::symbol(library.handle, tippspiel_unicode_entry));
        const TippspielUnicode* functions = entry != nullptr ? entry() : nullptr;
        if (functions == nullptr || functions->version != tippspiel_unicode_version) {
            return {nullptr, std::string(module_file) + " gehört zu einer anderen Version"};
        }
        return {functions, {}};
    }();
    return loaded;
}

// Where the module copies what it made. It must not throw through the module.
void take(void* context, const char* text, std::size_t length) noexcept {
    static_cast<std::string*>(context)->append(text, length);
}

void check(int status) {
    if (status != 0) {
        throw std::runtime_error("the Unicode library failed");
    }
}

}  // namespace

std::optional<std::string> unicode_unavailable(std::string_view utf8) {
    const std::optional<char32_t> needed = first_for_module(utf8);
    if (!needed || module().functions != nullptr) {
        return std::nullopt;
    }
    return "für Zeichen wie " + code_point(*needed) + " wird das Modul " + module_file +
           " gebraucht, das sich nicht laden lässt (" + module().why +
           "); das Programm vollständig installieren";
}

bool acts_on_terminal(char32_t c) { return platform::utf8::acts_on_terminal(c); }

bool holds_terminal_control(std::string_view utf8) {
    const std::u32string points = platform::utf8::code_points(utf8);
    return std::any_of(points.begin(), points.end(), acts_on_terminal);
}

// Blanks as names are written around them: a name is compared without them.
bool blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Text without the blanks at its start and end.
std::string trimmed(const std::string& utf8) {
    const std::optional<std::u32string> points = strict_code_points(utf8);
    if (!points) {
        return utf8;
    }
    std::size_t first = 0;
    std::size_t end = points->size();
    while (first < end && blank((*points)[first])) {
        ++first;
    }
    while (end > first && blank((*points)[end - 1])) {
        --end;
    }
    std::string kept;
    for (std::size_t i = first; i < end; ++i) {
        platform::append_utf8(kept, (*points)[i]);
    }
    return kept;
}

std::string composed(std::string_view utf8) {
    if (const std::optional<std::u32string> points = strict_code_points(utf8)) {
        bool all_quick = true;
        std::string normal;
        for (const char32_t c : *points) {
            all_quick = all_quick && quick(c);
            platform::append_utf8(normal, c == 0x00A0 ? U' ' : c);
        }
        if (all_quick) {
            return normal;
        }
    }
    const TippspielUnicode* unicode = module().functions;
    if (unicode == nullptr) {
        return std::string(utf8);  // the season file that holds it is refused already
    }
    std::string normal;
    check(unicode->normal_form(utf8.data(), utf8.size(), take, &normal));
    return normal;
}

std::string normal_form(std::string_view utf8) { return trimmed(composed(utf8)); }

bool blank_or_invisible(char32_t c) {
    return blank(c) || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180E) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || (c >= 0xE0000 && c <= 0xE0FFF);
}

std::string quoted_text(std::string_view utf8) {
    std::u32string characters = platform::utf8::code_points(utf8);
    const bool cut = characters.size() > longest_quoted;
    if (cut) {
        characters.resize(longest_quoted);
    }
    std::string kept;
    for (const char32_t c : characters) {
        platform::append_utf8(kept, c);
    }
    return "\"" + inert(kept) + (cut ? "…" : "") + "\"";
}

std::string inert(std::string_view utf8) {
    std::string shown;
    for (const char32_t c : platform::utf8::code_points(utf8)) {
        if (acts_on_terminal(c)) {
            shown += code_point(c);
        } else {
            platform::append_utf8(shown, c);
        }
    }
    return shown;
}

std::string character_description(char32_t c) {
    if (c > 0x20 && c < 0x7F) {
        std::string described = "\u201E";
        platform::append_utf8(described, c);
        return described + "\u201C";  // a character of every keyboard needs no name
    }
    const TippspielUnicode* unicode = module().functions;
    if (unicode == nullptr) {
        return code_point(c);
    }
    std::string described;
    check(unicode->character_description(static_cast<std::uint32_t>(c), take, &described));
    return described;
}

std::string hidden_characters(std::string_view utf8) {
    if (const std::optional<std::u32string> points = strict_code_points(utf8)) {
        bool all_seen = true;
        for (const char32_t c : *points) {
            all_seen = all_seen &&
                       ((quick(c) && quick_shown_alone(c)) || c == U' ' || acts_on_terminal(c));
        }
        if (all_seen) {
            return "";
        }
    }
    const TippspielUnicode* unicode = module().functions;
    if (unicode == nullptr) {
        return "";
    }
    std::string named;
    check(unicode->hidden_characters(utf8.data(), utf8.size(), take, &named));
    return named;
}

bool beyond_latin(std::string_view normal_utf8) {
    const std::u32string points = platform::utf8::code_points(normal_utf8);
    return !std::all_of(points.begin(), points.end(), quick);
}

std::string skeleton(std::string_view normal_utf8) {
    const TippspielUnicode* unicode = module().functions;
    if (unicode == nullptr) {
        return std::string(normal_utf8);
    }
    std::string made;
    check(unicode->skeleton(normal_utf8.data(), normal_utf8.size(), take, &made));
    return made;
}

Cp437Name cp437_name(std::string_view normal_utf8) {
    if (const std::optional<std::u32string> points = strict_code_points(normal_utf8)) {
        Cp437Name name;
        bool all_quick = true;
        for (const char32_t c : *points) {
            if (!quick_cp437(c)) {
                all_quick = false;
                break;
            }
            name.cp437.push_back(static_cast<char>(*platform::unicode_to_cp437(c)));
        }
        if (all_quick) {
            return name;
        }
    }
    Cp437Name name;
    const TippspielUnicode* unicode = module().functions;
    if (unicode == nullptr) {
        // Without the module: the characters code page 437 has, up to the first it lacks.
        for (const char32_t c : platform::utf8::code_points(normal_utf8)) {
            const auto byte = platform::unicode_to_cp437(c);
            if (!byte) {
                name.missing = c;
                return name;
            }
            name.cp437.push_back(static_cast<char>(*byte));
        }
        return name;
    }
    std::int32_t missing = -1;
    check(unicode->cp437_name(normal_utf8.data(), normal_utf8.size(), take, &name.cp437, &missing));
    if (missing >= 0) {
        name.missing = static_cast<char32_t>(missing);
    }
    return name;
}

}  // namespace season
