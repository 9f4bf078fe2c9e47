#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads the first size bytes of an existing data file, opened for reading and writing as the
// data files always are. No value when the file cannot be opened (absent, write-protected,
// unreadable); a file shorter than size bytes is a run-time error.
std::optional<std::string> read_records(const std::string& path, std::size_t size);

// Replaces a data file by one holding exactly bytes: written beside the old one, flushed to the
// disk and renamed over it, so a failure never leaves a truncated file. A write-protected file
// stays protected. Failures are run-time errors; the old file is then intact.
void replace_file(const std::string& path, std::string_view bytes);

}  // namespace platform
