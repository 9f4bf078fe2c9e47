// Compiled once for each CASE by the tests of tests/compile/CMakeLists.txt: cases 0 and 8 must
// compile, every other case must fail to, naming what is wrong with its text.
#include <string_view>

#include "text/cp437.h"

using namespace platform::literals;

#if CASE == 0
constexpr platform::Cp437Text text = "Zurück ╔═╗ Torschützen"_cp437;
constexpr char line = platform::cp437_char(U'│');
#elif CASE == 1
// A letter of a club's name that code page 437 lacks.
constexpr platform::Cp437Text text = "Legia Warszawa, Łódź"_cp437;
#elif CASE == 2
constexpr platform::Cp437Text text = "Preis: 5 €"_cp437;
#elif CASE == 3
// An escape of the code page among UTF-8 letters: converted twice, it is no UTF-8.
constexpr platform::Cp437Text text =
    "Zur\x81"
    "ck"_cp437;
#elif CASE == 4
// The glyph code page 437 shows for a control code would reach the printer as that code.
constexpr platform::Cp437Text text = "Herz ♥"_cp437;
#elif CASE == 5
constexpr char line = platform::cp437_char(U'€');
#elif CASE == 6
// A view of a converted text that would outlive it.
constexpr std::string_view text = "Zurück"_cp437;
#elif CASE == 7
// 256 characters, one more than a text holds.
constexpr platform::Cp437Text text =
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-"
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-"
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-"
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-"_cp437;
#elif CASE == 8
// 255 characters, as many as a text holds.
constexpr platform::Cp437Text text =
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-"
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-"
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-"
    "ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß-ÄÖÜäöüß"_cp437;
static_assert(text.length == platform::Cp437Text::capacity);
#endif

int main() { return 0; }
