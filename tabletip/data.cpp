/*
 * Holds the program's shared season tables, first sized by the built-in counts of 18 clubs and 13
 * tippers.
 */
#include "tabletip/data.h"

namespace tabletip {

platform::OneBased<Club> clubs(club_count);
platform::OneBased<Tipper> tippers(tipper_count);
// Thirteen rows of 18 places, outer index tipper, inner index club.
platform::OneBased<platform::OneBased<std::uint8_t>> predicted_places(
    tipper_count, platform::OneBased<std::uint8_t>(club_count));
platform::OneBased<std::uint8_t> current_places(club_count);

platform::OneBased<std::int32_t> tipper_points(tipper_count);
platform::OneBased<std::uint8_t> standings_order(tipper_count);
platform::OneBased<std::uint8_t> table_order(club_count);

}  // namespace tabletip
