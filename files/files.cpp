/*
 * Reads the leading bytes of data files and replaces files whole, turning failures into run-time
 * errors that name a path. Both readers share read_first_bytes. replace_file commits its
 * AtomicFile at once, or, while a SyncRound is alive, flushes it and hands it over.
 * write_with_one_sync provides such a round, so files replaced inside its callback appear under
 * their names only when the callback has ended.
 */
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "files/atomic_file.h"
#include "files/descriptor.h"
#include "files/links.h"
#include "files/text_file.h"
#include "runtime/run_time_error.h"

namespace platform {

namespace {

// Decides only about a file that is there but cannot be opened or is not a regular one. A missing
// file gives no value in both modes, and one that is too short is an error in both.
enum class Unreadable { fails, is_absent };

std::optional<std::string> read_first_bytes(const std::string& path, std::size_t size,
                                            Unreadable unreadable) {
    // Without waiting: a FIFO or device in the file's place must not hold up the start.
    Descriptor file(open_followed(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 && errno == ENOENT) {
        return std::nullopt;
    }
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        if (unreadable == Unreadable::is_absent) {
            return std::nullopt;
        }
        fail(error_number::access_denied, path);
    }
    std::string bytes = read_up_to(file.get(), size, path);
    if (bytes.size() < size) {
        fail(error_number::file_too_short, path);
    }
    return bytes;
}

}  // namespace

std::optional<std::string> read_records(const std::string& path, std::size_t size) {
    return read_first_bytes(path, size, Unreadable::fails);
}

std::optional<std::string> read_records_if_readable(const std::string& path, std::size_t size) {
    return read_first_bytes(path, size, Unreadable::is_absent);
}

void replace_file(const std::string& path, std::string_view bytes) {
    replace_file(path, [&](const Pieces& write) { write(bytes); });
}

void replace_file(const std::string& path, const std::function<void(const Pieces&)>& produce) {
    try {
        AtomicFile file = AtomicFile::replacing(path);
        // A WriteError from write travels through produce to the catch below, so produce must let
        // it pass. If produce itself throws, the destructor of file removes the temporary file.
        produce([&](std::string_view piece) { file.write(piece); });
        if (SyncRound* round = SyncRound::current()) {
            file.flush();
            round->add(std::move(file));
        } else {
            file.commit();
        }
    } catch (const WriteError& error) {
        // The number takes precedence: a directory carries both EISDIR and access_denied, and is
        // reported as access_denied.
        if (error.number() != 0) {
            fail(error.number(), path);
        }
        fail_errno(error.errno_value(), true, path);
    }
}

void write_with_one_sync(const std::function<void()>& write) {
    SyncRound round;
    const auto commit = [&] {
        try {
            round.commit();
        } catch (const WriteError& error) {
            if (error.number() != 0) {
                fail(error.number(), round.failed());
            }
            fail_errno(error.errno_value(), true, round.failed());
        }
    };
    try {
        write();
    } catch (...) {
        // What was written whole before the failure is in place, as without the round.
        try {
            commit();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the first failure is the one reported
        }
        throw;
    }
    commit();
}

}  // namespace platform
