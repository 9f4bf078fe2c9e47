#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

std::optional<std::string> read_records(const std::string& path, std::size_t size) {
    Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (file.get() < 0) {
        return std::nullopt;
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

void replace_file(const std::string& path, std::string_view bytes) {
    // A file that may not be written is not replaced either.
    if (const int existing = ::open(path.c_str(), O_WRONLY | O_CLOEXEC); existing >= 0) {
        ::close(existing);
    } else if (errno != ENOENT) {
        fail_errno(errno, true, path);
    }

    const std::string temporary = path + ".neu";
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        fail_errno(errno, true, path);
    }
    try {
        write_all(file.get(), bytes, path);
        if (::fsync(file.get()) != 0) {
            fail_errno(errno, true, path);
        }
        if (::close(file.release()) != 0) {
            fail_errno(errno, true, path);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            fail_errno(errno, true, path);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable.
    Descriptor directory(::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

}  // namespace platform
