// Texts written in UTF-8 in the sources and converted to code page 437 when they are compiled.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp437.h"

namespace {

using namespace platform::literals;

// Every glyph of 128-255 converts back to its own byte when a text is compiled: a glyph listed
// twice in the table would convert to the first of its bytes.
static_assert([] {
    for (int byte = 128; byte < 256; ++byte) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (platform::cp437_source::byte_of(platform::cp437_to_unicode(code)) != code) {
            return false;
        }
    }
    return true;
}());

struct TextCase {
    std::string_view utf8;
    platform::Cp437Text compiled;
    std::string_view bytes;
};

#define TEXT_CASE(text, bytes) \
    { text, text##_cp437, std::string_view(bytes, sizeof(bytes) - 1) }

// Texts of the screens, the reports and the menus, and the edges of the table.
constexpr TextCase text_cases[] = {
    TEXT_CASE("Escape: Hauptmenü.", "Escape: Hauptmen\x81."),
    TEXT_CASE("Bild unten: Nächster Tipper",
              "Bild unten: N\x84"
              "chster Tipper"),
    TEXT_CASE("Spielstand Torschützen", "Spielstand Torsch\x81tzen"),
    TEXT_CASE("ÄÖÜäöüß", "\x8e\x99\x9a\x84\x94\x81\xe1"),
    TEXT_CASE("╔═╗║╚╝ ┌─┐│└┘ ┼", "\xc9\xcd\xbb\xba\xc8\xbc \xda\xc4\xbf\xb3\xc0\xd9 \xc5"),
    TEXT_CASE("Ç■\u00A0", "\x80\xfe\xff"),
    TEXT_CASE("Pl. Name\r\n\x1b"
              "E",
              "Pl. Name\r\n\x1b"
              "E"),
    TEXT_CASE("", ""),
};

TEST(Cp437Text, CompiledTextsHoldTheirCodePageBytes) {
    for (const TextCase& text : text_cases) {
        EXPECT_EQ(text.compiled.view(), text.bytes) << text.utf8;
        // The run-time conversion of the season files reads the same table.
        EXPECT_EQ(platform::utf8_to_cp437(text.utf8), text.bytes) << text.utf8;
        // A text ends in NUL, for the routines that take C strings.
        EXPECT_EQ(text.compiled.c_str()[text.compiled.length], '\0') << text.utf8;
    }
}

TEST(Cp437Text, SingleCharactersAsBytesAndAsNumbers) {
    static_assert(platform::cp437_char(U'│') == '\xb3');
    static_assert(platform::cp437_char(U'a') == 'a');
    static_assert(platform::cp437_code(U'Ä') == 142);
    static_assert(platform::cp437_code(U'ß') == 225);
    EXPECT_EQ(std::string(1, platform::cp437_char(U'ü')) + "ck",
              "\x81"
              "ck");
}

}  // namespace
