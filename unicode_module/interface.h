#pragma once

// The interface of the Unicode module (tippspiel-unicode.so), which the programs load the first
// time a name needs it: C types only, as the programs carry their own C++ runtime and the module
// uses the system's. Every text is UTF-8 with its length; what a function makes it hands to
// sink, which copies it.

#include <cstddef>
#include <cstdint>

extern "C" {

using TippspielUnicodeSink = void (*)(void* context, const char* text, std::size_t length);

// A module built with another version of this table is refused.
inline constexpr std::uint32_t tippspiel_unicode_version = 2;

struct TippspielUnicode {
    std::uint32_t version;
    // Each returns 0 when done and something else when the Unicode library failed.
    int (*normal_form)(const char* text, std::size_t length, TippspielUnicodeSink sink,
                       void* context);
    // *missing is the first character without a CP437 form, or -1 when there is none.
    int (*cp437_name)(const char* text, std::size_t length, TippspielUnicodeSink sink,
                      void* context, std::int32_t* missing);
    int (*character_description)(std::uint32_t character, TippspielUnicodeSink sink, void* context);
    int (*hidden_characters)(const char* text, std::size_t length, TippspielUnicodeSink sink,
                             void* context);
    // The confusable skeleton: names that look alike have the same one.
    int (*skeleton)(const char* text, std::size_t length, TippspielUnicodeSink sink, void* context);
};

// The module's one entry point, looked up by this name.
const TippspielUnicode* tippspiel_unicode();
inline constexpr const char* tippspiel_unicode_entry = "tippspiel_unicode";
}
