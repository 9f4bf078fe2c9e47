#include "scorertip/data.h"

namespace scorertip {

void load_goal_file() {}

void save_goal_file() {}

}  // namespace scorertip
