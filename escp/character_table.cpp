/*
 * Turns a printed byte into a Unicode code point, starting from CP437 and swapping twelve ASCII
 * positions for those of a national set. The position list and each set's row share one order, so
 * the index found in the first picks the character in the second. It keeps no state: table and set
 * number come with each call.
 */
#include "escp/character_table.h"

#include <array>

#include "text/cp437.h"

namespace escp {

namespace {

// The ASCII positions that a national set replaces, in this order.
constexpr std::array<std::uint8_t, 12> national_positions = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D,
                                                             0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

using NationalSet = std::array<char32_t, 12>;

// Sets 0 to 13 of ESC "R"; set 64 (legal) follows separately.
constexpr std::array<NationalSet, 14> national_sets = {{
    {U'#', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'},  // USA
    {U'#', U'$', U'à', U'°', U'ç', U'§', U'^', U'`', U'é', U'ù', U'è', U'¨'},   // France
    {U'#', U'$', U'§', U'Ä', U'Ö', U'Ü', U'^', U'`', U'ä', U'ö', U'ü', U'ß'},   // Germany
    {U'£', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'},  // United Kingdom
    {U'#', U'$', U'@', U'Æ', U'Ø', U'Å', U'^', U'`', U'æ', U'ø', U'å', U'~'},   // Denmark I
    {U'#', U'¤', U'É', U'Ä', U'Ö', U'Å', U'Ü', U'é', U'ä', U'ö', U'å', U'ü'},   // Sweden
    {U'#', U'$', U'@', U'°', U'\\', U'é', U'^', U'ù', U'à', U'ò', U'è', U'ì'},  // Italy
    {U'₧', U'$', U'@', U'¡', U'Ñ', U'¿', U'^', U'`', U'¨', U'ñ', U'}', U'~'},   // Spain I
    {U'#', U'$', U'@', U'[', U'¥', U']', U'^', U'`', U'{', U'|', U'}', U'~'},   // Japan
    {U'#', U'¤', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'},   // Norway
    {U'#', U'$', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'},   // Denmark II
    {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'`', U'í', U'ñ', U'ó', U'ú'},   // Spain II
    {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'ü', U'í', U'ñ', U'ó', U'ú'},   // Latin America
    {U'#', U'$', U'@', U'[', U'₩', U']', U'^', U'`', U'{', U'|', U'}', U'~'},   // Korea
}};

// Kept out of the array because its number is far from the others; a row for it there would need
// empty rows from 14 to 63.
constexpr int legal_set = 64;
constexpr NationalSet legal = {U'#', U'$', U'§', U'°', U'\'', U'"',
                               U'¶', U'`', U'©', U'®', U'†',  U'™'};

}  // namespace

// A number that passes is either an index into national_sets or legal_set, which code_point relies
// on before it indexes.
bool is_national_set(int set) {
    return (set >= 0 && set < static_cast<int>(national_sets.size())) || set == legal_set;
}

char32_t code_point(std::uint8_t byte, CharacterTable table, int national_set) {
    if (table == CharacterTable::italic) {
        // Folding comes before the national lookup, so italic bytes get national characters too:
        // with set 2, 0xDB becomes 0x5B, index 3, and gives Ä.
        byte &= 0x7F;
    }
    // Set 0 needs no lookup, as its row holds the ASCII characters themselves.
    if (byte >= 0x80 || national_set == 0 || !is_national_set(national_set)) {
        return platform::cp437_to_unicode(byte);
    }
    for (std::size_t i = 0; i < national_positions.size(); ++i) {
        if (national_positions[i] == byte) {
            const NationalSet& set = national_set == legal_set
                                         ? legal
                                         : national_sets[static_cast<std::size_t>(national_set)];
            return set[i];
        }
    }
    return platform::cp437_to_unicode(byte);
}

}  // namespace escp
