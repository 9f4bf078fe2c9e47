#include "common/organiser_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <string>

#include "files/descriptor.h"
#include "files/links.h"
#include "files/trust.h"
#include "runtime/run_time_error.h"

namespace common {

namespace {

std::string local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    return {text.data(), length};
}

}  // namespace

void tell_organiser(const Pool& pool, std::string_view line) {
    std::string entry = local_time_now() + " ";
    // One entry is one line, whatever the text holds.
    for (const char c : line) {
        entry += c == '\n' || c == '\r' ? ' ' : c;
    }
    entry += '\n';
    try {
        const platform::Descriptor log(platform::open_followed(
            pool.files.log, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        // Only a plain file of the user's own: one another user put there is not his log. In a
        // pool shared for writing it may be the group's to write.
        using Reason = platform::Distrust::Reason;
        const auto trusted = [&] {
            const Reason reason = platform::distrust(status, pool.files.log, {}).reason;
            return reason == Reason::none || reason == Reason::others_may_change;
        };
        if (log.get() >= 0 && ::fstat(log.get(), &status) == 0 && trusted()) {
            // A single write of O_APPEND: lines of two writers never interleave.
            [[maybe_unused]] const ssize_t written = ::write(log.get(), entry.data(), entry.size());
        }
    } catch (const platform::RunTimeError&) {
        // A link planted in the log's place is not written through; the note is lost.
    }
}

}  // namespace common
