/*
 * Passes both stored forms of a name to one shared helper; tippers and clubs are numbered from 1.
 */
#include "common/text_format.h"
#include "tabletip/data.h"

namespace tabletip {

std::string tipper_name(std::size_t tipper) {
    return common::name_as_written(tippers[tipper].name_as_written, tippers[tipper].name);
}

std::string club_name(std::size_t club) {
    return common::name_as_written(clubs[club].name_as_written, clubs[club].name);
}

}  // namespace tabletip
