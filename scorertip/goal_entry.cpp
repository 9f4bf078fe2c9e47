#include "scorertip/commands.h"

namespace scorertip {

void enter_goals() {}

}  // namespace scorertip
