#include "scorertip/commands.h"

namespace scorertip {

void print_all() {}

void print_standings() {}

}  // namespace scorertip
