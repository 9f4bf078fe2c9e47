#include "platform/cp437.h"
#include "tabletip/data.h"

namespace tabletip {

namespace {

// The name as the season file writes it; a table filled without a season file has only the CP437
// form, stored with the blanks that pad it.
std::string as_written(const std::string& written, const std::string& cp437) {
    if (!written.empty()) {
        return written;
    }
    std::string name = platform::cp437_to_utf8(cp437);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace

std::string tipper_name(std::size_t tipper) {
    return as_written(tippers[tipper].name_as_written, tippers[tipper].name);
}

std::string club_name(std::size_t club) {
    return as_written(clubs[club].name_as_written, clubs[club].name);
}

}  // namespace tabletip
