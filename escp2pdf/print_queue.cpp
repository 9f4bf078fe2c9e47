#include "escp2pdf/print_queue.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "escp2pdf/messages.h"

namespace escp2pdf {

namespace {

// A hand-off takes a second or two; one that takes longer hangs.
constexpr auto lp_time_limit = std::chrono::seconds(30);
// What the lp still running get when the spooler ends.
constexpr auto lp_time_at_stop = std::chrono::seconds(1);
// How often a running lp is looked at.
constexpr auto lp_poll = std::chrono::milliseconds(100);

// What lp said, at most this much of it: a line or two.
constexpr std::size_t most_said = 4096;

// The last line lp wrote, without its end.
std::string last_line(std::string said) {
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) {
        said.pop_back();
    }
    const std::size_t start = said.rfind('\n');
    return start == std::string::npos ? said : said.substr(start + 1);
}

// Reads what lp has written so far (its output and errors share one pipe).
void collect(int fd, std::string& said) {
    char chunk[512];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            said.append(chunk, std::min(static_cast<std::size_t>(got),
                                        most_said - std::min(most_said, said.size())));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return;
    }
}

}  // namespace

// Each hand-over is named in the log, with lp's own line: the queue's job number when it took
// the PDF, its reason when it refused.
void PrintQueue::report_status(const Job& job, int status) const {
    const std::string said = last_line(job.said_text);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        report_handed_over(job.pdf, *queue_, said);
        return;
    }
    report_not_printed(job.pdf,
                       "lp endete mit " +
                           (WIFEXITED(status) ? "Status " + std::to_string(WEXITSTATUS(status))
                                              : "Signal " + std::to_string(WTERMSIG(status))) +
                           (said.empty() ? "" : ": " + said));
}

void PrintQueue::hand_over(const std::string& pdf) {
    if (!queue_) {
        return;
    }
    std::vector<std::string> arguments{"lp"};
    if (!queue_->empty()) {
        arguments.insert(arguments.end(), {"-d", *queue_});
    }
    // lp knows no "--": a name that looks like an option is made one that does not.
    arguments.push_back(pdf.starts_with("-") ? "./" + pdf : pdf);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        report_not_printed(pdf, describe_error(errno));
        return;
    }
    platform::Descriptor reading(ends[0]);
    platform::Descriptor writing(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writing.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writing.get(), STDERR_FILENO);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "lp", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    writing.reset();
    if (spawned != 0) {
        report_not_printed(pdf, "lp lässt sich nicht starten: " + describe_error(spawned));
        return;
    }
    running_.push_back({child, pdf, Clock::now() + lp_time_limit, std::move(reading), {}});
}

void PrintQueue::kill_job(const Job& job, const std::string& why) {
    ::kill(job.pid, SIGKILL);
    while (::waitpid(job.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    report_not_printed(job.pdf, "lp " + why + " und wurde abgebrochen");
}

void PrintQueue::check() {
    const auto now = Clock::now();
    std::erase_if(running_, [&](Job& job) {
        collect(job.said.get(), job.said_text);
        int status = 0;
        const pid_t ended = ::waitpid(job.pid, &status, WNOHANG);
        if (ended == job.pid) {
            collect(job.said.get(), job.said_text);
            report_status(job, status);
            return true;
        }
        if (ended < 0 && errno != EINTR) {
            return true;  // not ours any more
        }
        if (now >= job.deadline) {
            kill_job(job, "endete nicht binnen " +
                              std::to_string(std::chrono::seconds(lp_time_limit).count()) + " s");
            return true;
        }
        return false;
    });
}

std::optional<PrintQueue::Clock::time_point> PrintQueue::next_deadline() const {
    if (running_.empty()) {
        return std::nullopt;
    }
    // A short polling interval rather than the job's own deadline, so that a finished lp is
    // noticed soon.
    return Clock::now() + lp_poll;
}

void PrintQueue::stop() {
    const auto until = Clock::now() + lp_time_at_stop;
    // The first check comes before any sleep, and the time limit covers all jobs together, not
    // each one.
    for (check(); !running_.empty() && Clock::now() < until; check()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const Job& job : running_) {
        kill_job(job, "lief beim Ende des Spoolers noch");
    }
    running_.clear();
}

}  // namespace escp2pdf
