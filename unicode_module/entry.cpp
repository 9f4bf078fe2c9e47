// The Unicode module's entry point: the ICU work of icu_names.cpp behind the C table of
// interface.h. No exception leaves the module.

#include <string>
#include <string_view>

#include "unicode_module/icu_names.h"
#include "unicode_module/interface.h"

namespace {

// Runs the work and turns its end into the table's status: 0 when it returned, 1 for an exception
// of whatever type. The functions below are reached through plain C pointers, so nothing may be
// thrown past this point.
template <typename Work>
int guarded(Work work) {
    try {
        work();
        return 0;
    } catch (...) {
        return 1;
    }
}

// The callers pass a temporary or a local string, so the pointer is good only until sink returns.
void hand_over(const std::string& text, TippspielUnicodeSink sink, void* context) {
    sink(context, text.data(), text.size());
}

int normal_form(const char* text, std::size_t length, TippspielUnicodeSink sink, void* context) {
    return guarded([&] {
        hand_over(unicode_module::normal_form(std::string_view(text, length)), sink, context);
    });
}

int cp437_name(const char* text, std::size_t length, TippspielUnicodeSink sink, void* context,
               std::int32_t* missing) {
    return guarded([&] {
        // *missing is set before sink runs. When cp437_name throws, neither happens: *missing
        // keeps its old value and the status is 1.
        const unicode_module::Cp437Name name =
            unicode_module::cp437_name(std::string_view(text, length));
        *missing = name.missing ? static_cast<std::int32_t>(*name.missing) : -1;
        hand_over(name.cp437, sink, context);
    });
}

int character_description(std::uint32_t character, TippspielUnicodeSink sink, void* context) {
    return guarded([&] {
        hand_over(unicode_module::character_description(static_cast<char32_t>(character)), sink,
                  context);
    });
}

int hidden_characters(const char* text, std::size_t length, TippspielUnicodeSink sink,
                      void* context) {
    return guarded([&] {
        hand_over(unicode_module::hidden_characters(std::string_view(text, length)), sink, context);
    });
}

int skeleton(const char* text, std::size_t length, TippspielUnicodeSink sink, void* context) {
    return guarded([&] {
        hand_over(unicode_module::skeleton(std::string_view(text, length)), sink, context);
    });
}

// The order must be that of the members of TippspielUnicode: normal_form, hidden_characters and
// skeleton share one type, so the compiler would accept them exchanged.
constexpr TippspielUnicode functions = {tippspiel_unicode_version, normal_form,       cp437_name,
                                        character_description,     hidden_characters, skeleton};

}  // namespace

// C linkage keeps the symbol's name equal to tippspiel_unicode_entry.
extern "C" __attribute__((visibility("default"))) const TippspielUnicode* tippspiel_unicode() {
    return &functions;
}
