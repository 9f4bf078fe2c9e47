#include "files/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/run_time_error.h"

namespace platform {

namespace {

std::string working_directory() {
    std::error_code failed;
    const auto directory = std::filesystem::current_path(failed);
    return failed ? std::string(".") : directory.string();
}

// The lock file opened for reading and writing where this user may, for reading only where not
// (a lock file another user of a shared pool made), made when missing. Never through a link, and
// a file made here may be opened by every user who may read the directory, whatever the umask.
// -1 with errno set when it can neither be opened nor made.
int open_lock_file(const std::string& name) {
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // A second round only when another copy made the file between the two calls.
    for (int round = 0; round < 2; ++round) {
        int fd = ::open(name.c_str(), O_RDWR | flags);
        if (fd < 0 && errno != ENOENT && errno != ELOOP) {
            fd = ::open(name.c_str(), O_RDONLY | flags);
        }
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0644);
        if (fd >= 0) {
            const int ignored = ::fchmod(fd, 0644);
            (void)ignored;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

}  // namespace

ProgramLock::ProgramLock(const std::string& file_name) {
    const int fd = open_lock_file(file_name);
    if (fd < 0) {
        // A link stands in its place; anything else means the file can neither be opened nor
        // made here (no permission, a read-only or full disk).
        if (errno == ELOOP) {
            fail(error_number::access_denied, file_name);
        }
        return;
    }
    Descriptor lock(fd);
    struct stat status {};
    if (::fstat(lock.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        fail(error_number::access_denied, file_name);
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if (reason == EWOULDBLOCK) {
            fail(error_number::already_running, working_directory());
        }
        // A file system without locks (ENOLCK), or one that locks only what may be written
        // (NFS): the program runs as it did before locks.
        return;
    }
    lock_ = std::move(lock);
}

}  // namespace platform
