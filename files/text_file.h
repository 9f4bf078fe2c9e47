#pragma once

#include <cstddef>
#include <string>

namespace platform {

// What an open file holds from where it stands, up to `most` bytes. A failed read is a run-time
// error naming path; the descriptor stays the caller's.
std::string read_up_to(int fd, std::size_t most, const std::string& path);

}  // namespace platform
