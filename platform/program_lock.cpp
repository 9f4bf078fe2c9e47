#include "platform/program_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/run_time_error.h"

namespace platform {

namespace {

std::string working_directory() {
    std::error_code failed;
    const auto directory = std::filesystem::current_path(failed);
    return failed ? std::string(".") : directory.string();
}

}  // namespace

ProgramLock::ProgramLock(const std::string& file_name) {
    const int fd = ::open(file_name.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A link or a directory stands in its place; anything else means the file cannot be
        // made here (no permission, a read-only or full disk).
        if (errno == ELOOP || errno == EISDIR) {
            fail(error_number::access_denied, file_name);
        }
        return;
    }
    fd_ = fd;
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        fail(error_number::access_denied, file_name);
    }
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_OFD_SETLK, &whole_file) != 0) {
        const int reason = errno;
        ::close(fd_);
        fd_ = -1;
        if (reason == EAGAIN || reason == EACCES) {
            fail(error_number::already_running, working_directory());
        }
        // A file system without locks (ENOLCK): the program runs as it did before locks.
    }
}

ProgramLock::~ProgramLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
