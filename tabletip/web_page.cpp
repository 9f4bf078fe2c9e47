#include "tabletip/commands.h"

namespace tabletip {

void write_web_page() {}

}  // namespace tabletip
