#include "tabletip/commands.h"

namespace tabletip {

void enter_table() {}

}  // namespace tabletip
