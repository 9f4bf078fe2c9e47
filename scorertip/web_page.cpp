#include "scorertip/commands.h"

namespace scorertip {

void write_web_page() {}

}  // namespace scorertip
