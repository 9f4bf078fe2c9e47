// Compiled once for each CASE by the tests of tests/compile/CMakeLists.txt: case 0, a menu of as
// many items as the menu shows, must compile; every other case must fail to, naming the fault.
#include <array>

#include "common/main_menu.h"

namespace {

void command() {}

#if CASE == 0
constexpr std::array<common::MenuCommand, 9> items{{{1, "Eins", command},
                                                    {1, "Zwei", command},
                                                    {1, "Drei", command},
                                                    {1, "Vier", command},
                                                    {1, "Fünf", command},
                                                    {1, "Sechs", command},
                                                    {1, "Sieben", command},
                                                    {1, "Acht", command},
                                                    {1, "Ende", nullptr}}};
#elif CASE == 1
// One item more than the menu shows.
constexpr std::array<common::MenuCommand, 10> items{{{1, "Eins", command},
                                                     {1, "Zwei", command},
                                                     {1, "Drei", command},
                                                     {1, "Vier", command},
                                                     {1, "Fünf", command},
                                                     {1, "Sechs", command},
                                                     {1, "Sieben", command},
                                                     {1, "Acht", command},
                                                     {1, "Neun", command},
                                                     {1, "Ende", nullptr}}};
#elif CASE == 2
// A menu the program could never leave.
constexpr std::array<common::MenuCommand, 2> items{{{1, "Eins", command}, {1, "Zwei", command}}};
#elif CASE == 3
constexpr std::array<common::MenuCommand, 0> items{};
#endif

}  // namespace

constinit common::MenuTable menu = items;

int main() { return menu.commands().empty() ? 1 : 0; }
