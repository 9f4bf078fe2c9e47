#include "werkzeug/publishing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include "files/descriptor.h"
#include "runtime/run_time_error.h"
#include "werkzeug/lines.h"

namespace werkzeug {

namespace {

// A path as the shell takes it back: as it is when it is plain, else in single quotes.
std::string quoted(const std::string& path) {
    const bool plain = path.find_first_not_of(
                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                           "0123456789/._-+,:@%") == std::string::npos;
    if (plain) {
        return path;
    }
    std::string text = "'";
    for (const char c : path) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

// "tippspiel veroeffentlichen" as the organiser types it where he called the command: with the
// pool's directory when that is not where he is.
std::string publishing_call() {
    std::string call = "tippspiel veroeffentlichen";
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) {
        return call;
    }
    const char* shell = std::getenv("PWD");
    char there[PATH_MAX];
    if (shell == nullptr || ::realpath(shell, there) == nullptr || std::string(there) != here) {
        call += " -C ";
        call += quoted(here);
    }
    return call;
}

}  // namespace

void mark_for_publishing(const common::Pool& /*pool: its directory is the working one*/) {
    const std::string mark(pending_mark);
    struct stat status {};
    const bool there = ::lstat(mark.c_str(), &status) == 0;
    // A mark of the organiser's own already makes the next run publish; one that is a link or
    // another user's is not written through, but replaced.
    if (!there || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        if (there && ::unlink(mark.c_str()) != 0 && errno != ENOENT) {
            platform::fail_errno(errno, true, mark);
        }
        const platform::Descriptor file(
            ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        // EEXIST: a second command made it at the same moment.
        if (!file.open() && errno != EEXIST) {
            platform::fail_errno(errno, true, mark);
        }
        const std::string text = std::string(rewritten_pages) + "\n";
        if (file.open() &&
            ::write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            platform::fail_errno(errno, true, mark);
        }
    }
    struct stat command {};
    if (::lstat(std::string(publishing_command).c_str(), &command) == 0) {
        std::cout << wrapped(
            "Die Seiten werden nach dem nächsten Lauf von tippspiel "
            "veröffentlicht, oder gleich mit: " +
                publishing_call() + "\n",
            terminal_width());
    }
}

}  // namespace werkzeug
