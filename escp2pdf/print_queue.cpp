/*
 * Runs one lp process per PDF without waiting for it. hand_over starts the process and records it
 * in running_; check, which has to be called repeatedly, collects those that ended and kills those
 * past their deadline. next_deadline tells the caller when to call check again, and stop empties
 * the list at the end.
 */
#include "escp2pdf/print_queue.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "escp2pdf/messages.h"

namespace escp2pdf {

namespace {

// A hand-off takes a second or two; one that takes longer hangs.
constexpr auto lp_time_limit = std::chrono::seconds(30);
// What the lp still running get when the spooler ends.
constexpr auto lp_time_at_stop = std::chrono::seconds(1);
// How often a running lp is looked at.
constexpr auto lp_poll = std::chrono::milliseconds(100);

// Silent on exit status 0. The exit code is valid only after a normal exit, so a killed lp is
// reported by its signal number instead.
void report_status(const std::string& pdf, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return;
    }
    report(pdf + ": nicht gedruckt: lp endete mit " +
           (WIFEXITED(status) ? "Status " + std::to_string(WEXITSTATUS(status))
                              : "Signal " + std::to_string(WTERMSIG(status))));
}

}  // namespace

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
    // These pointers lead into the strings of arguments, which must stay unchanged until the spawn
    // has returned.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    const int spawned = ::posix_spawnp(&child, "lp", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        report(pdf + ": nicht gedruckt: lp lässt sich nicht starten: " + describe_error(spawned));
        return;
    }
    running_.push_back({child, pdf, Clock::now() + lp_time_limit});
}

// Kills and reaps, but leaves the entry in running_ for the caller to remove. The wait blocks, and
// is repeated when a signal interrupts it.
void PrintQueue::kill_job(const Job& job, const std::string& why) {
    ::kill(job.pid, SIGKILL);
    while (::waitpid(job.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    report(job.pdf + ": nicht gedruckt: lp " + why + " und wurde abgebrochen");
}

void PrintQueue::check() {
    const auto now = Clock::now();
    std::erase_if(running_, [&](const Job& job) {
        int status = 0;
        // WNOHANG makes this return 0 while lp still runs. It comes before the deadline test, so
        // an lp that ended late is still judged by its status.
        const pid_t ended = ::waitpid(job.pid, &status, WNOHANG);
        if (ended == job.pid) {
            report_status(job.pdf, status);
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
