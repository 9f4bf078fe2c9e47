#include "tabletip/data.h"

namespace tabletip {

platform::OneBased<Club, club_count> clubs;
platform::OneBased<Tipper, tipper_count> tippers;
platform::OneBased<platform::OneBased<std::uint8_t, club_count>, tipper_count> predicted_places;
platform::OneBased<std::uint8_t, club_count> current_places;

platform::OneBased<std::int32_t, tipper_count> tipper_points;
platform::OneBased<std::uint8_t, tipper_count> standings_order;
platform::OneBased<std::uint8_t, club_count> table_order;

std::uint8_t menu_choice = 1;

}  // namespace tabletip
