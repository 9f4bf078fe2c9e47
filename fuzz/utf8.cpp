// Any bytes into the UTF-8 reader: every byte belongs to exactly one character, read leniently;
// a broken sequence is one byte of U+FFFD; the strict reading accepts exactly the texts without
// a broken sequence, and those come back byte for byte when written out again.

#include "text/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    namespace utf8 = platform::utf8;
    bool broken = false;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const utf8::Character c = utf8::read(text, at);
        if (c.length == 0 || c.length > 4 || at + c.length > text.size() ||
            (!c.valid && (c.length != 1 || c.code_point != utf8::replacement)) ||
            (c.valid &&
             (c.code_point > 0x10FFFF || (c.code_point >= 0xD800 && c.code_point <= 0xDFFF)))) {
            std::abort();
        }
        if (c.valid) {
            // The shortest form is the only one read.
            std::string written;
            platform::append_utf8(written, c.code_point);
            if (written != text.substr(at, c.length)) {
                std::abort();
            }
        }
        broken = broken || !c.valid;
        at += c.length;
    }
    const std::u32string lenient = utf8::code_points(text);
    const std::optional<std::u32string> strict = utf8::strict_code_points(text);
    if (utf8::character_count(text) != characters || lenient.size() != characters ||
        strict.has_value() == broken || utf8::valid(text) == broken ||
        (strict && *strict != lenient)) {
        std::abort();
    }
    return 0;
}
