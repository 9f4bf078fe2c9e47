#include "platform/cp437.h"
#include "scorertip/data.h"

namespace scorertip {

// Without the blanks the name may be stored with.
std::string tipper_name(std::size_t tipper) {
    std::string name = platform::cp437_to_utf8(tippers[tipper].name);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

std::string scorer_name(std::size_t scorer) {
    return platform::cp437_to_utf8(scorers[scorer].name);
}

std::string club_code(std::size_t club) { return platform::cp437_to_utf8(clubs[club].code); }

}  // namespace scorertip
