#include "platform/files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/links.h"
#include "platform/run_time_error.h"

namespace platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// What a temporary file's name ends with, so that a leftover of a crash is recognised.
constexpr std::string_view temporary_suffix = ".neu";

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void write_all(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail_errno(errno, true, path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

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
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail_errno(errno, false, path);
        }
        if (got == 0) {
            fail(error_number::file_too_short, path);
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// A new file beside target under a name no one can foresee, made by this call alone: an
// existing entry of that name (a planted link, FIFO or directory) is never opened.
Descriptor create_temporary(const std::string& target, std::string& name, const std::string& path) {
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            fail_errno(errno, true, path);
        }
        name = target + ".";
        for (const unsigned char byte : random) {
            name += letters[byte % letters.size()];
        }
        name += temporary_suffix;
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return Descriptor(fd);
        }
        if (errno != EEXIST) {
            fail_errno(errno, true, path);
        }
    }
    fail(error_number::write_failed, path);
}

// The owner, group and permission bits of the replaced file, as far as the process may set them.
void take_over_ownership(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)ignored;
    }
    const int ignored = ::fchmod(fd, old.st_mode & 07777);
    (void)ignored;
}

}  // namespace

std::optional<std::string> read_records(const std::string& path, std::size_t size) {
    return read_first_bytes(path, size, Unreadable::fails);
}

std::optional<std::string> read_records_if_readable(const std::string& path, std::size_t size) {
    return read_first_bytes(path, size, Unreadable::is_absent);
}

void replace_file(const std::string& path, std::string_view bytes) {
    const LinkTarget followed = follow_links(path);
    const std::string& target = followed.path;
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) {
        fail_errno(errno, true, path);
    }
    if (replacing) {
        // Only a plain file is replaced, and one that may not be written is not replaced either.
        if (!S_ISREG(old.st_mode)) {
            fail(error_number::access_denied, path);
        }
        Descriptor existing(
            ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (existing.get() < 0) {
            fail_errno(errno, true, path);
        }
        // Not the file whose way was checked: something has been put in its place since.
        struct stat opened {};
        if (::fstat(existing.get(), &opened) != 0 || !followed.exists ||
            opened.st_dev != followed.device || opened.st_ino != followed.inode) {
            fail(error_number::access_denied, path);
        }
    }

    std::string temporary;
    Descriptor file = create_temporary(target, temporary, path);
    try {
        if (replacing) {
            take_over_ownership(file.get(), old);
        }
        write_all(file.get(), bytes, path);
        if (::fsync(file.get()) != 0) {
            fail_errno(errno, true, path);
        }
        if (::close(file.release()) != 0) {
            fail_errno(errno, true, path);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            fail_errno(errno, true, path);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable.
    Descriptor directory(::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

}  // namespace platform
