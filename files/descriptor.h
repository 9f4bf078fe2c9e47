#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

// An open file descriptor, closed when it goes out of scope; -1 holds none. It moves, and
// release() hands the number on to an owner that closes it itself.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const noexcept { return fd_; }
    bool open() const noexcept { return fd_ >= 0; }

    // The number, no longer closed here.
    [[nodiscard]] int release() noexcept { return std::exchange(fd_, -1); }

    // Closes the descriptor held and holds fd instead.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

    // Closes the descriptor and says how that went: 0, or the errno of a failed close (a write
    // that the file system reports only now). Holds none afterwards either way.
    int close() noexcept {
        if (fd_ < 0) {
            return 0;
        }
        return ::close(release()) == 0 ? 0 : errno;
    }

private:
    int fd_ = -1;
};

}  // namespace platform
