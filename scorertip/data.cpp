#include "scorertip/data.h"

namespace scorertip {

platform::OneBased<Scorer, scorer_count> scorers;
platform::OneBased<Club, club_count> clubs;
platform::OneBased<Tipper, tipper_count> tippers;
platform::OneBased<platform::OneBased<std::uint8_t, ranks>, tipper_count> tip_lists;

platform::OneBased<std::int32_t, tipper_count> tipper_points;
platform::OneBased<std::uint8_t, tipper_count> standings_order;
platform::OneBased<std::uint8_t, scorer_count> scorer_order;

std::uint8_t menu_choice = 1;

}  // namespace scorertip
