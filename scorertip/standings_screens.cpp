#include "scorertip/commands.h"

namespace scorertip {

void show_standings() {}

void show_tips() {}

void show_tipper_tips(std::size_t) {}

}  // namespace scorertip
