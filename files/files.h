#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Both follow symbolic links only as follow_links (files/links.h) allows: a link that another
// user planted is run-time error 5 naming the file, and nothing is read or written through it.

// Reads the first size bytes of a data file. No value only when there is no such file: one
// that is there but cannot be read (no permission, a directory, a FIFO, a device) is run-time
// error 5, one shorter than size bytes run-time error 100. A FIFO or device never blocks.
std::optional<std::string> read_records(const std::string& path, std::size_t size);

// The same for a file whose loss costs nothing: one that cannot be read counts as absent too (a
// planted link does not: it is refused as above).
std::optional<std::string> read_records_if_readable(const std::string& path, std::size_t size);

// Replaces a file by one holding exactly bytes: written beside the old one under a fresh hidden
// name (.NAME.xxxxxx.tmp), flushed to the disk and renamed over it, so a failure never leaves a
// truncated file. A symbolic link stays a link and its target is replaced; the new file keeps
// the old one's permission bits, and its owner and group where the process may set them. A
// write-protected file stays protected. Failures are run-time errors; the old file is then
// intact.
void replace_file(const std::string& path, std::string_view bytes);

// The same for bytes that produce hands to write piece by piece, so that a long file is never
// held whole.
using Pieces = std::function<void(std::string_view piece)>;
void replace_file(const std::string& path, const std::function<void(const Pieces& write)>& produce);

// Runs write with every file it replaces written and flushed as it comes, then all renamed into
// place and their directories synced once (a SyncRound, files/atomic_file.h): one round of syncs
// for all, each file old or new after a crash, never half. When write fails part way, the files
// it had written whole are put in place all the same, as when each is replaced on its own, and
// the failure goes on.
void write_with_one_sync(const std::function<void()>& write);

}  // namespace platform
