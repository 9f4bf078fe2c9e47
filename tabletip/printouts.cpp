#include "tabletip/commands.h"

namespace tabletip {

void print_all() {}

void print_standings() {}

}  // namespace tabletip
