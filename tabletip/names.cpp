#include "platform/cp437.h"
#include "tabletip/data.h"

namespace tabletip {

// Without the blanks the name may be stored with.
std::string tipper_name(std::size_t tipper) {
    std::string name = platform::cp437_to_utf8(tippers[tipper].name);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// Without the blanks the name may be stored with.
std::string club_name(std::size_t club) {
    std::string name = platform::cp437_to_utf8(clubs[club].name);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace tabletip
