#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "files/descriptor.h"

// The system's print queue, reached through lp.
namespace escp2pdf {

// PDFs handed to lp, to the queue named or, when it is empty, to the default destination. lp runs
// without a shell, its arguments as they are, beside the spooler: it never holds up the reading
// of the printer, and one that does not end within its time is killed. Failures are reported on
// standard error.
class PrintQueue {
public:
    using Clock = std::chrono::steady_clock;

    // No queue: nothing is handed on.
    explicit PrintQueue(std::optional<std::string> queue) : queue_(std::move(queue)) {}

    void hand_over(const std::string& pdf);

    // Collects the lp that have ended and reports their failures; kills those over their time.
    void check();

    // When check should look again, while an lp runs.
    std::optional<Clock::time_point> next_deadline() const;

    // Gives the lp still running a moment to end, then kills them.
    void stop();

private:
    struct Job {
        pid_t pid;
        std::string pdf;
        Clock::time_point deadline;
        platform::Descriptor said;  // the pipe lp writes its output and errors into
        std::string said_text;      // what it wrote so far
    };

    void kill_job(const Job& job, const std::string& why);
    void report_status(const Job& job, int status) const;

    std::optional<std::string> queue_;
    std::vector<Job> running_;
};

}  // namespace escp2pdf
