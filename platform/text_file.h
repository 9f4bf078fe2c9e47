#pragma once

#include <optional>
#include <string>

namespace platform {

// The whole content of a text file the program reads but never writes. No value when there is
// no such file; one that is there but cannot be read is a run-time error, and so is a link that
// another user planted (run-time error 5, see follow_links in platform/links.h).
std::optional<std::string> read_text_file(const std::string& path);

}  // namespace platform
