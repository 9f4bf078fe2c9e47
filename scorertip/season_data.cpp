#include "scorertip/data.h"
#include "toolkit/screen.h"

namespace scorertip {

void build_season_data() {
    toolkit::init_colours();
    toolkit::keep_value = true;
}

void parse_tip_row(std::size_t, std::string_view) {}

}  // namespace scorertip
