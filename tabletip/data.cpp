/*
 * Defines the shared tables at their starting sizes; the counts are constant-initialised, so they
 * are set before these constructors run.
 */
#include "tabletip/data.h"

namespace tabletip {

platform::OneBased<Club> clubs("clubs", club_count);
platform::OneBased<Tipper> tippers("tippers", tipper_count);
// One row per tipper, one place per club: 13 rows of 18 at first.
platform::OneBased<platform::OneBased<std::uint8_t>> predicted_places(
    "predicted_places", tipper_count,
    platform::OneBased<std::uint8_t>("predicted_places", club_count));
platform::OneBased<std::uint8_t> current_places("current_places", club_count);

platform::OneBased<std::int32_t> tipper_points("tipper_points", tipper_count);
platform::OneBased<std::uint8_t> standings_order("standings_order", tipper_count);
// Holds club numbers in a byte, so none above 255 fits.
platform::OneBased<std::uint8_t> table_order("table_order", club_count);

}  // namespace tabletip
