#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// What an open file holds from where it stands, up to `most` bytes. A failed read is a run-time
// error naming path; the descriptor stays the caller's.
std::string read_up_to(int fd, std::size_t most, const std::string& path);

// What a file that is no regular one is, as a message that refuses it names it: "ein
// Verzeichnis", "eine benannte Pipe (FIFO)", "eine Gerätedatei", "ein Socket".
const char* kind_of_file(mode_t mode);

}  // namespace platform
