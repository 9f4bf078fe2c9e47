#include "common/colour_settings.h"

namespace common {

void load_colour_file(const std::string&) {}

void save_colour_file(const std::string&) {}

void colour_settings() {}

}  // namespace common
