/*
 * Gives the names to show for tippers, scorers and clubs, passing the written and the stored form
 * to one helper; numbers start at 1.
 */
#include "common/text_format.h"
#include "scorertip/data.h"

namespace scorertip {

std::string tipper_name(std::size_t tipper) {
    return common::name_as_written(tippers[tipper].name_as_written, tippers[tipper].name);
}

std::string scorer_name(std::size_t scorer) {
    return common::name_as_written(scorers[scorer].name_as_written, scorers[scorer].name);
}

std::string club_code(std::size_t club) {
    return common::name_as_written(clubs[club].code_as_written, clubs[club].code);
}

}  // namespace scorertip
