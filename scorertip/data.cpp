/*
 * Defines the pool's shared tables, each built with its name and a length; the counts have
 * constant initialisers, so they hold their starting values before these constructors run.
 */
#include "scorertip/data.h"

namespace scorertip {

platform::OneBased<Scorer> scorers("scorers", scorer_count);
platform::OneBased<Club> clubs("clubs", club_count);
platform::OneBased<Tipper> tippers("tippers", tipper_count);
platform::OneBased<platform::OneBased<std::uint8_t, ranks, "tip_lists">> tip_lists("tip_lists",
                                                                                   tipper_count);

platform::OneBased<std::int32_t> tipper_points("tipper_points", tipper_count);
platform::OneBased<std::uint8_t> standings_order("standings_order", tipper_count);
platform::OneBased<std::uint8_t> scorer_order("scorer_order", scorer_count);

}  // namespace scorertip
