/*
 * Reads a file to its end in blocks of up to 4096 bytes. A missing file gives no value, an empty
 * one an empty string.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/links.h"
#include "platform/run_time_error.h"

namespace platform {

std::optional<std::string> read_text_file(const std::string& path) {
    const int fd = open_followed(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        fail_errno(errno, false, path);
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte came; it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Saved first, since close may change errno.
            const int error = errno;
            ::close(fd);
            fail_errno(error, false, path);
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace platform
