/*
 * Turns names into the forms the programs compare, print and explain, with ICU's tables. Text
 * comes in as UTF-8, is worked on as UTF-16 or as code points, and leaves as UTF-8 or as CP437
 * bytes. cp437_name expects text already in the form normal_form makes; the two describing
 * functions rest on the same test of what can be seen by itself. The set of kept characters, the
 * transliterator and the spoof checker are function statics, each built at its first use and then
 * shared by later calls. A service that cannot be set up is thrown as std::runtime_error.
 */
#include "unicode_module/icu_names.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "text/cp437.h"

namespace unicode_module {

namespace {

std::string to_utf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

// The code points of UTF-8 text, a malformed sequence as U+FFFD.
std::u32string code_points(std::string_view utf8) {
    std::u32string points;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT moves i past the sequence it read, which is why the loop has no step of its own,
        // and sets c below zero for a malformed one.
        U8_NEXT(bytes, i, length, c);
        points.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return points;
}

// ICU owns the instance, so the reference is not to be deleted and holds for the rest of the run.
const icu::Normalizer2& nfc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || normalizer == nullptr) {
        throw std::runtime_error("no Unicode normalisation");
    }
    return *normalizer;
}

// All three lie in the Basic Multilingual Plane, so normal_form may test single UTF-16 units
// without looking at surrogate pairs.
bool is_no_break_space(char32_t c) { return c == 0x00A0 || c == 0x2007 || c == 0x202F; }

// What a name keeps as it is: every character with a CP437 form, except the Greek letters of
// the code page's mathematical signs, which a Greek name writes in Latin letters like the rest
// of its letters.
const icu::UnicodeSet& kept_characters() {
    static const icu::UnicodeSet kept = [] {
        icu::UnicodeSet set;
        for (char32_t c = 0x20; c < 0x7F; ++c) {
            set.add(static_cast<UChar32>(c));
        }
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            const auto c =
                static_cast<UChar32>(platform::cp437_to_unicode(static_cast<std::uint8_t>(byte)));
            UErrorCode status = U_ZERO_ERROR;
            const UScriptCode script = uscript_getScript(c, &status);
            // Signs and digits stay whatever their script is; a letter stays only when it is Latin
            // or common to several scripts. So ß is kept, while α is left to the transliterator.
            if (!u_isalpha(c) || script == USCRIPT_LATIN || script == USCRIPT_COMMON) {
                set.add(c);
            }
        }
        set.freeze();
        return set;
    }();
    return kept;
}

const icu::Transliterator& latin_letters() {
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !made) {
            throw std::runtime_error("no transliterator");
        }
        // What is not kept: a copy of the frozen set, thawed so that it can be turned round.
        auto* filter = kept_characters().cloneAsThawed();
        // The filter names what the transliterator may touch. Without it Latin-ASCII would also
        // turn an ü into u, though CP437 has the ü.
        filter->complement();
        filter->freeze();
        // The transliterator takes ownership of the filter, so it is not deleted here.
        made->adoptFilter(filter);
        return made;
    }();
    return *transliterator;
}

// True for a character that can be seen by itself. A combining mark is not one: it would join the
// quotation mark that character_description puts before it.
bool shown_alone(char32_t c) {
    const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    return c > 0x20 && category != U_CONTROL_CHAR && category != U_FORMAT_CHAR &&
           category != U_NON_SPACING_MARK && category != U_ENCLOSING_MARK &&
           category != U_COMBINING_SPACING_MARK && category != U_SPACE_SEPARATOR &&
           category != U_LINE_SEPARATOR && category != U_PARAGRAPH_SEPARATOR &&
           category != U_UNASSIGNED && category != U_PRIVATE_USE_CHAR && category != U_SURROGATE;
}

std::string code_point(char32_t c) {
    char text[16];
    // At least four digits, more when needed: U+00DF, U+1F600. Even eight digits fit the 16 bytes.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Characters that must not reach the terminal as they are: C0 and C1 controls, DEL, and the
// bidi embeddings, overrides and isolates, which turn the text around them.
bool acts_on_terminal(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

}  // namespace

// Makes the usual blank of the no-break spaces, then composes to NFC. NFC alone would leave those
// spaces, as they have only compatibility decompositions. When normalising fails, the input comes
// back as it was, its no-break spaces included.
std::string normal_form(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    for (int32_t i = 0; i < text.length(); ++i) {
        if (is_no_break_space(text.charAt(i))) {
            text.setCharAt(i, u' ');
        }
    }
    const icu::UnicodeString normal = nfc().normalize(text, status);
    if (U_FAILURE(status)) {
        return std::string(utf8);
    }
    return to_utf8(normal);
}

// Gives „a“ for a printable ASCII character, „Č“ (U+010C LATIN CAPITAL LETTER C WITH CARON) for
// another visible one, and U+200B (ZERO WIDTH SPACE) for one that cannot stand alone. A character
// without a name in ICU gets its number only.
std::string character_description(char32_t c) {
    std::string described;
    if (shown_alone(c)) {
        described = "\u201E";
        described += to_utf8(icu::UnicodeString(static_cast<UChar32>(c)));
        described += "\u201C";
        if (c < 0x7F) {
            return described;  // a character of every keyboard needs no name
        }
        described += " (";
    }
    char name[256] = {};
    UErrorCode status = U_ZERO_ERROR;
    u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    const bool named = U_SUCCESS(status) && name[0] != '\0';
    if (shown_alone(c)) {
        return described + code_point(c) + (named ? " " + std::string(name) : "") + ")";
    }
    return code_point(c) + (named ? " (" + std::string(name) + ")" : "");
}

// Lists the invisible characters in the order they occur, one that occurs twice also twice, as in
// " (darin U+200B ZERO WIDTH SPACE)". The result is empty when there are none, so it can be
// appended to a message as it is.
std::string hidden_characters(std::string_view utf8) {
    std::string named;
    for (const char32_t c : code_points(utf8)) {
        if (shown_alone(c) || c == U' ' || acts_on_terminal(c)) {
            continue;  // blanks are seen, controls are shown as U+XXXX already
        }
        char name[256] = {};
        UErrorCode status = U_ZERO_ERROR;
        u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
        named += (named.empty() ? "" : ", ") + code_point(c) +
                 (U_SUCCESS(status) && name[0] != '\0' ? " " + std::string(name) : "");
    }
    return named.empty() ? "" : " (darin " + named + ")";
}

std::string skeleton(std::string_view utf8) {
    // If opening throws, the static stays uninitialised and the next call tries again.
    static const icu::LocalUSpoofCheckerPointer checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::LocalUSpoofCheckerPointer opened(uspoof_open(&status));
        if (U_FAILURE(status)) {
            throw std::runtime_error("no confusable skeletons");
        }
        return opened;
    }();
    // A first guess at the size. On overflow ICU reports the length it needs, and the second
    // attempt runs with exactly that; a further overflow ends in the exception below.
    std::string made(utf8.size() * 4 + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t length = uspoof_getSkeletonUTF8(
            checker.getAlias(), 0, utf8.data(), static_cast<std::int32_t>(utf8.size()), made.data(),
            static_cast<std::int32_t>(made.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            made.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status)) {
            throw std::runtime_error("no confusable skeleton");
        }
        made.resize(static_cast<std::size_t>(length));
        return made;
    }
    throw std::runtime_error("no confusable skeleton");
}

Cp437Name cp437_name(std::string_view normal_utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(normal_utf8.data(), static_cast<int32_t>(normal_utf8.size())));
    // Most names need no transliterator, which takes a while to set up.
    if (!kept_characters().containsAll(text)) {
        latin_letters().transliterate(text);
    }
    UErrorCode status = U_ZERO_ERROR;
    // Normalised once more after transliterating, so that a letter and a combining mark side by
    // side can become the one code point that the code page knows.
    const icu::UnicodeString latin = nfc().normalize(text, status);
    Cp437Name name;
    const icu::UnicodeString& result = U_SUCCESS(status) ? latin : text;
    // Steps by code points, so a surrogate pair is looked up, and reported as missing, as one
    // character.
    for (std::int32_t i = 0; i < result.length(); i = result.moveIndex32(i, 1)) {
        const auto c = static_cast<char32_t>(result.char32At(i));
        const auto byte = platform::unicode_to_cp437(c);
        if (!byte) {
            // Stops at the first character without a byte; name.cp437 then holds only what came
            // before it.
            name.missing = c;
            return name;
        }
        name.cp437.push_back(static_cast<char>(*byte));
    }
    return name;
}

}  // namespace unicode_module
