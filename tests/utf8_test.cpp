/*
 * Runs one table of byte sequences through the UTF-8 functions and checks that they agree with
 * each other. The strict reading refuses a text with any malformed part, whereas the lenient one
 * puts U+FFFD for each byte it cannot use and goes on with the next byte. The assertions at the
 * end use the reader in constant expressions, so a mistake there stops the build instead of
 * failing a test.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr char32_t bad = U'\uFFFD';

struct Case {
    const char* what;
    // The view carries its own length, which the NUL row needs: read as a C string, its three
    // bytes would end after the first.
    std::string_view bytes;
    std::optional<std::u32string> strict;  // none: the text is refused
    std::u32string lenient;
};

// Every form the reader meets, read strictly and leniently; the lenient reading's length is the
// character count.
TEST(Utf8, ReadsTheShortestFormsAndBreaksEveryOtherByteByByte) {
    // The refused rows sit close to the limits: E0 9F BF would give U+07FF, which fits in two
    // bytes, and F4 90 80 80 would give 0x110000, one past the end. Literals such as the one with
    // FF are split because a hex escape would otherwise swallow the letter after it.
    const Case cases[] = {
        {"empty", ""sv, U"", U""},
        {"ASCII", "Tor!"sv, U"Tor!", U"Tor!"},
        {"two bytes", "M\xC3\xBCller"sv, U"Müller", U"Müller"},
        {"three bytes", "\xE2\x82\xAC"sv, U"€", U"€"},
        {"four bytes", "\xF0\x9D\x84\x9E"sv, U"\U0001D11E", U"\U0001D11E"},
        {"the last code point", "\xF4\x8F\xBF\xBF"sv, U"\U0010FFFF", U"\U0010FFFF"},
        {"just below the surrogates", "\xED\x9F\xBF"sv, U"\uD7FF", U"\uD7FF"},
        {"NUL", "a\0b"sv, std::u32string(U"a\0b", 3), std::u32string(U"a\0b", 3)},
        {"overlong slash in two bytes", "\xC0\xAF"sv, std::nullopt, {bad, bad}},
        {"overlong U+0041 with C1", "\xC1\x81"sv, std::nullopt, {bad, bad}},
        {"overlong slash in three bytes", "\xE0\x80\xAF"sv, std::nullopt, {bad, bad, bad}},
        {"overlong U+07FF in three bytes", "\xE0\x9F\xBF"sv, std::nullopt, {bad, bad, bad}},
        {"overlong slash in four bytes", "\xF0\x80\x80\xAF"sv, std::nullopt, {bad, bad, bad, bad}},
        {"first surrogate", "\xED\xA0\x80"sv, std::nullopt, {bad, bad, bad}},
        {"last surrogate", "x\xED\xBF\xBFy"sv, std::nullopt, {U'x', bad, bad, bad, U'y'}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, std::nullopt, {bad, bad, bad, bad}},
        {"lead byte F5", "\xF5\x80\x80\x80"sv, std::nullopt, {bad, bad, bad, bad}},
        {"byte FF",
         "a\xFF"
         "b"sv,
         std::nullopt,
         {U'a', bad, U'b'}},
        {"stray continuation byte", "\x80"sv, std::nullopt, {bad}},
        {"two bytes cut off at the end", "ok\xC3"sv, std::nullopt, {U'o', U'k', bad}},
        {"three bytes cut off at the end", "\xE2\x82"sv, std::nullopt, {bad, bad}},
        {"four bytes cut off at the end", "\xF0\x9D\x84"sv, std::nullopt, {bad, bad, bad}},
        {"a sequence broken by ASCII",
         "\xE2\x82"
         "A"sv,
         std::nullopt,
         {bad, bad, U'A'}},
        {"a sequence broken by a new lead", "\xC3\xC3\xA4"sv, std::nullopt, {bad, U'ä'}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(platform::utf8::strict_code_points(one.bytes), one.strict);
        EXPECT_EQ(platform::utf8::valid(one.bytes), one.strict.has_value());
        EXPECT_EQ(platform::utf8::code_points(one.bytes), one.lenient);
        // Counts code points and not bytes: Müller has seven bytes and counts six, while a cut-off
        // lead byte counts as one.
        EXPECT_EQ(platform::utf8::character_count(one.bytes), one.lenient.size());
    }
}

// The compiled texts are read by the same reader, when they are compiled.
static_assert(platform::utf8::valid("Zurück"));
// The lead byte promises one more byte than the text has, so the reader must stop at the end of
// the view.
static_assert(!platform::utf8::valid("Zur\xC3"));
// Three bytes combine as 0x2000 + 0x500 + 0x02 = U+2502; the second argument is the offset at
// which reading starts.
static_assert(platform::utf8::read("\xE2\x94\x82", 0).code_point == U'│');

}  // namespace
