/*
 * Reads a bounded amount from an open descriptor and puts a file's type into the German words that
 * messages use.
 */
#include "files/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/run_time_error.h"

namespace platform {

std::string read_up_to(int fd, std::size_t most, const std::string& path) {
    std::string text;
    char buffer[4096];
    while (text.size() < most) {
        // Asks for no more than is still missing: with most at 5000, a full first read of 4096
        // bytes leaves 904 for the second.
        const std::size_t wanted = std::min(sizeof buffer, most - text.size());
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail_errno(errno, false, path);
        }
        // End of file; a short read alone does not end the loop.
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

const char* kind_of_file(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "ein Verzeichnis";
    }
    if (S_ISFIFO(mode)) {
        return "eine benannte Pipe (FIFO)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "eine Gerätedatei";
    }
    if (S_ISSOCK(mode)) {
        return "ein Socket";
    }
    return "keine gewöhnliche Datei";
}

}  // namespace platform
