/*
 * Reads a fixed number of bytes from the start of a file and replaces whole files by way of
 * AtomicFile. Both readers run through one routine and differ only in how they treat a file that
 * exists but cannot be opened or is not a regular one. An absent file gives no value in either; a
 * read that fails or ends early is a run-time error in both.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/atomic_file.h"
#include "platform/run_time_error.h"

namespace platform {

namespace {

// Closes its descriptor on every way out of the scope, also when fail leaves by an exception.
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

// Symbolic links followed before a chain of them counts as a loop, as the kernel does.
constexpr int longest_link_chain = 40;

// "scores" gives ".", "/scores" gives "/" and "data/scores" gives "data".
std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

enum class Unreadable { fails, is_absent };

std::optional<std::string> read_first_bytes(const std::string& path, std::size_t size,
                                            Unreadable unreadable) {
    // Without waiting: a FIFO or device in the file's place must not hold up the start.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Tested before fstat, which could overwrite errno. A link whose target is missing counts as
    // absent too.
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
    // One read may return less than asked for: of 100 bytes 60 may come first, then 40 are asked
    // for at offset 60.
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

// The file a path ends at after its symbolic links; it need not exist.
std::string link_target(const std::string& path) {
    std::string target = path;
    // A path that is missing or is no link ends the walk.
    for (int links = 0; links < longest_link_chain; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return target;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), link, sizeof link);
        if (length < 0) {
            fail_errno(errno, true, path);
        }
        const std::string next(link, static_cast<std::size_t>(length));
        // A relative link counts from the directory that holds it: data/a pointing to b becomes
        // data/b.
        target = !next.empty() && next.front() == '/'
                     ? next
                     : directory_of(target).append("/").append(next);
    }
    fail(error_number::access_denied, path);
}

}  // namespace

std::optional<std::string> read_records(const std::string& path, std::size_t size) {
    return read_first_bytes(path, size, Unreadable::fails);
}

std::optional<std::string> read_records_if_readable(const std::string& path, std::size_t size) {
    return read_first_bytes(path, size, Unreadable::is_absent);
}

std::string file_to_replace(const std::string& path) { return link_target(path); }

void replace_file(const std::string& path, std::string_view bytes) {
    try {
        AtomicFile file = AtomicFile::replacing(path);
        file.write(bytes);
        file.commit();
    } catch (const WriteError& error) {
        // A number other than 0 is reported as it stands; with 0 the errno value decides.
        if (error.number() != 0) {
            fail(error.number(), path);
        }
        fail_errno(error.errno_value(), true, path);
    }
}

}  // namespace platform
