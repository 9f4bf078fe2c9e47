#include "escp2pdf/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "escp2pdf/messages.h"
#include "escp2pdf/pdf_name.h"
#include "escp2pdf/print_job.h"
#include "escp2pdf/print_queue.h"
#include "files/atomic_file.h"
#include "files/descriptor.h"
#include "files/trust.h"

namespace escp2pdf {

namespace {

using Clock = std::chrono::steady_clock;

// The programs close LPT1 after each report, which ends its job at once; a writer that keeps the
// FIFO open (cat) ends a job with a pause.
constexpr auto job_pause = std::chrono::milliseconds(1000);
// How often a job in progress looks for its writer's end that the FIFO does not report.
constexpr auto end_check = std::chrono::milliseconds(50);
// How long a job in progress may go on after SIGTERM or SIGINT before it is cut.
constexpr auto stop_grace = std::chrono::milliseconds(2000);
constexpr std::size_t mebibyte = std::size_t{1024} * 1024;
// A job is cut after this many bytes or pages, far more than any report sends; the rest of the
// stream is the next job.
constexpr std::size_t most_bytes_per_job = 16 * mebibyte;
constexpr std::size_t most_pages_per_spooler_job = 5000;
// The bytes fed to the interpreter at a time. No byte ends more than one page, so a piece never
// carries a job from below the spooler's cap past the interpreter's own.
constexpr std::size_t piece = 4096;
static_assert(most_pages_per_spooler_job + piece < escp::most_pages_per_job);

// Written by the signal handler, read in the poll loop.
int stop_pipe[2] = {-1, -1};

// Until the spooler is the FIFO's reader (a second spooler waits for the first) it holds no job:
// a stop ends it at once, also one that comes before it begins to wait.
volatile std::sig_atomic_t reading_the_fifo = 0;

extern "C" void request_stop(int) {
    if (reading_the_fifo == 0) {
        ::_exit(0);
    }
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(stop_pipe[1], &byte, 1);
    errno = saved;
}

bool install_stop_signals() {
    if (::pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(SIGINT, &action, nullptr) == 0;
}

// What stands in the place of a FIFO or directory, for the message that leaves it alone.
std::string kind_of(const struct stat& found) {
    return S_ISREG(found.st_mode)   ? "eine Datei"
           : S_ISDIR(found.st_mode) ? "ein Verzeichnis"
           : S_ISCHR(found.st_mode) ? "ein Gerät"
                                    : "etwas anderes";
}

// A spooler started beside another one (VINDEL01 and marost01 started side by side in a new pool)
// may find PATH missing and then made by the other before it makes it itself; what the other made
// is then looked at again. A few rounds, so that a name that keeps coming and going (a dangling
// link, which stat never finds) still ends in the error.
constexpr int make_attempts = 3;

// LPT1 as a FIFO: made when nothing is there, refused when something else is. False after the
// message.
bool prepare_fifo(const std::string& path) {
    for (int attempt = 1;; ++attempt) {
        struct stat found {};
        if (::stat(path.c_str(), &found) == 0) {
            if (S_ISFIFO(found.st_mode)) {
                return true;
            }
            report(path + " ist kein FIFO, sondern " + kind_of(found) +
                   "; es bleibt unberührt. Bitte entfernen oder einen anderen Namen angeben.");
            return false;
        }
        if (errno == ENOENT && ::mkfifo(path.c_str(), 0600) == 0) {
            return true;
        }
        if (errno != EEXIST || attempt == make_attempts) {
            report(path + ": FIFO lässt sich nicht anlegen: " + describe_error(errno));
            return false;
        }
    }
}

// The FIFO opened is the user's own and nobody else may read or write it: another user's FIFO
// could hand his bytes over as the user's reports, or one others may open could let them read the
// reports. A FIFO of the user's own that others may open (made by an older spooler) is closed to
// them. False after the message.
bool fifo_of_the_user(int fd, const std::string& path) {
    struct stat found {};
    if (::fstat(fd, &found) != 0) {
        report(path + ": " + describe_error(errno));
        return false;
    }
    const platform::Distrust why = platform::distrust(found, path, {platform::EntryKind::fifo});
    if (why.reason == platform::Distrust::Reason::kind) {
        report(why.message + "; es bleibt unberührt.");
        return false;
    }
    if (why.reason == platform::Distrust::Reason::owner) {
        report(why.message + "; er wird nicht gelesen. Bitte entfernen.");
        return false;
    }
    if ((found.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
        report(path + ": Rechte lassen sich nicht auf 0600 setzen: " + describe_error(errno));
        return false;
    }
    return true;
}

// A reading descriptor of its own for the FIFO that fd reads, as a new open of it; -1 with errno.
int reopened(int fd) {
    return ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(),
                  O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// DIR, made when it is missing. False after the message.
bool prepare_directory(const std::string& path) {
    for (int attempt = 1;; ++attempt) {
        struct stat found {};
        if (::stat(path.c_str(), &found) == 0) {
            if (S_ISDIR(found.st_mode)) {
                return true;
            }
            report(path + " ist kein Verzeichnis");
            return false;
        }
        if (errno == ENOENT && ::mkdir(path.c_str(), 0777) == 0) {
            return true;
        }
        if (errno != EEXIST || attempt == make_attempts) {
            report(path + ": Verzeichnis lässt sich nicht anlegen: " + describe_error(errno));
            return false;
        }
    }
}

bool stop_requested() {
    char drained[16];
    bool requested = false;
    while (::read(stop_pipe[0], drained, sizeof drained) > 0) {
        requested = true;
    }
    return requested;
}

// One reader at a time: two spoolers on one FIFO would each get part of a report. A second one
// (VINDEL01 and marost01 started side by side in one pool) waits, holding the FIFO open, and takes
// over when the first ends, so the programs never lose their printer.
void wait_to_be_the_only_reader(int fifo, const std::string& path) {
    if (::flock(fifo, LOCK_EX | LOCK_NB) != 0) {
        report(
            path +
            " wird schon von einem anderen escp2pdf gelesen; dieser übernimmt, wenn jener endet.");
        while (::flock(fifo, LOCK_EX) != 0) {
        }
    }
    reading_the_fifo = 1;
}

// The spooler's own log, when it has one: made again (with its directory) when it is gone, so
// that a Druck/ removed while the spooler runs gets its log back with the next job.
void open_log(const std::string& path) {
    struct stat named {};
    struct stat open_now {};
    if (::stat(path.c_str(), &named) == 0 && ::fstat(STDERR_FILENO, &open_now) == 0 &&
        named.st_dev == open_now.st_dev && named.st_ino == open_now.st_ino) {
        return;
    }
    const platform::Descriptor log(::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!log.open()) {
        report(path + ": Protokoll lässt sich nicht anlegen: " + describe_error(errno));
        return;
    }
    ::dup2(log.get(), STDERR_FILENO);
}

// The job's PDF in the output directory, named by the time the job began and its title; the
// directory and the log are made again when they have gone since the last job.
class DirectoryOutput : public Destination {
public:
    DirectoryOutput(const Options& options, std::time_t started)
        : options_(options), started_(started) {}

    void open(const JobNames& names) override {
        stem_ = pdf_stem(started_, names.title);
        struct stat found {};
        if (::stat(options_.to->c_str(), &found) != 0 && errno == ENOENT) {
            ::mkdir(options_.to->c_str(), 0777);
        }
        if (options_.log) {
            open_log(*options_.log);
        }
        file_.emplace(platform::AtomicFile::in_directory(options_.to.value(), stem_));
    }
    void write(std::string_view bytes) override { file_->write(bytes); }
    std::string keep() override {
        std::string path = file_->commit_new(stem_, ".pdf");
        file_.reset();
        return path;
    }
    void drop() noexcept override { file_.reset(); }

    // The PDF's name as meant, for a message about a PDF that was lost.
    std::string intended_path() const { return options_.to.value() + "/" + stem_ + ".pdf"; }

private:
    const Options& options_;
    std::time_t started_;
    std::string stem_;
    std::optional<platform::AtomicFile> file_;
};

// The first line of every report the programs print: unidirectional printing, and for the scorer
// matrix its line spacing, then the line end. Nothing else the programs print holds it.
constexpr std::string_view report_openings[] = {"\x1bU\x01\r\n", "\x1bU\x01\x1b+7\r\n"};
constexpr std::size_t longest_opening = 8;

// Whether one of the openings begins at position at of bytes; the whole opening must be there.
bool opening_at(std::string_view bytes, std::size_t at) {
    return std::any_of(
        std::begin(report_openings), std::end(report_openings),
        [&](std::string_view opening) { return bytes.substr(at, opening.size()) == opening; });
}

// The bytes read from the FIFO and not yet printed, in the order they came, with the places
// where a report ends: where a writer closed the FIFO, and before the first line of a report
// that follows bytes of another. The first alone is not enough: two reports written while the
// spooler was not scheduled reach it with a single close; each report's own first line still
// parts them.
class Pending {
public:
    bool empty() const { return parts_.empty(); }
    std::size_t size() const { return size_; }

    void append(std::string_view bytes) {
        if (bytes.empty()) {
            return;
        }
        if (parts_.empty() || parts_.back().ends_report) {
            parts_.push_back({{}, false, !report_open_});
        }
        std::string& last = parts_.back().bytes;
        // A few bytes back, so that an opening that came in two reads is found, but none that
        // has gone to the printer already.
        const std::size_t taken = parts_.size() == 1 ? taken_ : 0;
        const std::size_t back = last.size() >= longest_opening ? last.size() - longest_opening : 0;
        const std::size_t from = std::max(back, taken);
        last.append(bytes);
        size_ += bytes.size();
        part_at_openings(from);
        report_open_ = true;
    }
    void end_report() {
        if (!parts_.empty() && !parts_.back().ends_report) {
            parts_.back().ends_report = true;
        } else {
            parts_.push_back({{}, true, false});
        }
        report_open_ = false;
    }
    // The job in progress was ended without a close (the writer paused): what comes next is a
    // report of its own.
    void job_ended() {
        if (parts_.empty()) {
            report_open_ = false;
        }
    }

    // The next bytes of the current report, at most length of them.
    std::string_view next(std::size_t length) const {
        const Part& front = parts_.front();
        return std::string_view(front.bytes).substr(taken_, length);
    }
    // Takes count bytes; true when that reached the end of a report.
    bool take(std::size_t count) {
        Part& front = parts_.front();
        taken_ += count;
        size_ -= count;
        if (taken_ < front.bytes.size()) {
            return false;
        }
        const bool ended = front.ends_report;
        parts_.pop_front();
        taken_ = 0;
        return ended;
    }

private:
    struct Part {
        std::string bytes;
        bool ends_report = false;
        bool begins_report = false;  // no byte of its report came before it
    };

    // Ends the report before each opening in the last part from position from on, unless the
    // opening is where the report began.
    void part_at_openings(std::size_t from) {
        for (;;) {
            std::string& last = parts_.back().bytes;
            std::size_t at = last.find('\x1b', from);
            while (at != std::string::npos && !opening_at(last, at)) {
                at = last.find('\x1b', at + 1);
            }
            if (at == std::string::npos) {
                return;
            }
            if (at == 0 && parts_.back().begins_report) {
                from = 1;  // this report's own first line
                continue;
            }
            std::string rest = last.substr(at);
            last.resize(at);
            parts_.back().ends_report = true;
            parts_.push_back({std::move(rest), false, true});
            from = 1;
        }
    }

    std::deque<Part> parts_;
    std::size_t taken_ = 0;
    std::size_t size_ = 0;
    bool report_open_ = false;  // bytes of a report not yet ended have come
};

class Spooler {
public:
    Spooler(const Options& options, platform::Descriptor fifo)
        : options_(options),
          fifo_(std::move(fifo)),
          interpreter_(options.paper),
          queue_(options.print_queue) {}

    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;

    int run() {
        std::optional<Clock::time_point> stop_deadline;
        for (;;) {
            const auto now = Clock::now();
            if (stop_deadline && (!busy() || now >= *stop_deadline)) {
                // Bytes read but not yet begun on are no job in progress: they are left.
                if (job_) {
                    report(
                        options_.watch.value() +
                        ": der Druckauftrag in Arbeit endet hier, weil der Spooler beendet wird");
                    finish_job();
                }
                queue_.stop();
                return 0;
            }
            if (!pending_.empty()) {
                // Between the pieces the FIFO is read again, so that the end of a report is
                // seen before the next report can begin.
                print_piece();
                if (!read_fifo(false)) {
                    return exit_status::input_failed;
                }
            } else {
                if (!wait_for_something(stop_deadline)) {
                    return exit_status::input_failed;
                }
            }
            if (stop_requested() && !stop_deadline) {
                // A job in progress gets a moment to reach its end; a writer that never pauses
                // does not hold the spooler up beyond it.
                stop_deadline = Clock::now() + stop_grace;
            }
            if (job_ && pending_.empty() && Clock::now() - last_byte_ >= job_pause) {
                finish_job();
                pending_.job_ended();
            }
            queue_.check();
        }
    }

private:
    bool busy() const { return job_ != nullptr || !pending_.empty(); }

    // Waits for bytes, the end of a report, a signal or the next deadline. False when the FIFO
    // can no longer be read.
    bool wait_for_something(const std::optional<Clock::time_point>& stop_deadline) {
        std::optional<Clock::time_point> wake = queue_.next_deadline();
        if (job_) {
            // A descriptor opened while a writer already held the FIFO hears no end when that
            // writer closes it; a read finds that end.
            wake = std::min({wake.value_or(Clock::time_point::max()), last_byte_ + job_pause,
                             Clock::now() + end_check});
        }
        if (stop_deadline) {
            wake = std::min(wake.value_or(Clock::time_point::max()), *stop_deadline);
        }
        int timeout = -1;
        if (wake) {
            timeout = static_cast<int>(std::clamp<long long>(
                std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now()).count(), 0,
                1000));
        }
        pollfd watched[2] = {{fifo_.get(), POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
        if (::poll(watched, 2, timeout) < 0) {
            if (errno == EINTR) {
                return true;  // the signal's byte is in the pipe
            }
            report(options_.watch.value() + ": " + describe_error(errno));
            return false;
        }
        if (job_ || (watched[0].revents & (POLLIN | POLLHUP)) != 0) {
            return read_fifo((watched[0].revents & POLLHUP) != 0);
        }
        return true;
    }

    // Takes what the FIFO holds (up to a bound, so that a writer that never pauses cannot fill
    // the memory); a writer that closed it ended its report: the FIFO said so (hung_up), or it
    // has no writer left after bytes came through this descriptor. False when it can no longer
    // be read.
    bool read_fifo(bool hung_up) {
        char chunk[65536];
        while (pending_.size() < most_bytes_per_job) {
            const ssize_t got = ::read(fifo_.get(), chunk, sizeof chunk);
            if (got > 0) {
                pending_.append({chunk, static_cast<std::size_t>(got)});
                last_byte_ = Clock::now();
                bytes_came_ = true;
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && errno == EAGAIN) {
                return true;  // a writer holds it open: the report may go on
            }
            if (got < 0) {
                report(options_.watch.value() + ": " + describe_error(errno));
                return false;
            }
            if (!hung_up && !bytes_came_) {
                return true;  // no writer, and none since the last report
            }
            // The last writer closed the FIFO: its report is complete. A descriptor of its own
            // for the next writer, opened before this one closes so that the FIFO never lacks a
            // reader; this one would report the end for ever.
            pending_.end_report();
            platform::Descriptor fresh(reopened(fifo_.get()));
            if (!fresh.open()) {
                report(options_.watch.value() + ": " + describe_error(errno));
                return false;
            }
            fifo_ = std::move(fresh);
            bytes_came_ = false;
            return true;
        }
        return true;
    }

    // Prints the next piece of what was read; the end of a report ends its job.
    void print_piece() {
        if (!job_) {
            start_job();
        }
        // No byte ends more than one page: close to the cap the pieces shrink to the pages
        // still allowed, so that the cut comes at the cap itself.
        const std::size_t pages = job_->pages();
        const std::size_t length = std::min(
            piece, pages < most_pages_per_spooler_job ? most_pages_per_spooler_job - pages : 1);
        const std::string_view bytes = pending_.next(length);
        job_->feed(bytes);
        const bool report_ended = pending_.take(bytes.size());
        if (job_->bytes() >= most_bytes_per_job || job_->pages() >= most_pages_per_spooler_job) {
            report(options_.watch.value() + ": Druckauftrag nach " +
                   (job_->bytes() >= most_bytes_per_job
                        ? std::to_string(most_bytes_per_job / mebibyte) + " MiB"
                        : std::to_string(job_->pages()) + " Seiten") +
                   " abgeschnitten, der Rest wird ein neuer Druckauftrag");
            finish_job();
        } else if (report_ended) {
            finish_job();
        }
    }

    void start_job() {
        output_ = std::make_unique<DirectoryOutput>(options_, std::time(nullptr));
        job_ = std::make_unique<PrintJob>(interpreter_, options_.paper, *output_,
                                          options_.watch.value());
    }

    void finish_job() {
        if (!job_) {
            return;
        }
        const PrintJob::Outcome outcome = job_->finish(false);
        job_.reset();
        if (outcome.failure) {
            report(output_->intended_path() + ": " + describe_error(*outcome.failure) +
                   ", der Druckauftrag ist verloren");
        } else if (!outcome.kept.empty()) {
            report_pdf(outcome.kept);
            queue_.hand_over(outcome.kept);
        }
        output_.reset();
    }

    const Options& options_;
    platform::Descriptor fifo_;
    bool bytes_came_ = false;  // through fifo_ since it was opened
    escp::Interpreter interpreter_;
    PrintQueue queue_;
    Pending pending_;
    std::unique_ptr<DirectoryOutput> output_;
    std::unique_ptr<PrintJob> job_;
    Clock::time_point last_byte_;
};

}  // namespace

int run_spooler(const Options& options) {
    const std::string& path = options.watch.value();
    if (options.jobs_fd) {
        report_jobs_to(*options.jobs_fd);
    }
    // Into the log from the first message on, when its directory is there.
    if (struct stat directory{};
        options.log && ::stat(options.to->c_str(), &directory) == 0 && S_ISDIR(directory.st_mode)) {
        open_log(*options.log);
    }
    if (!prepare_fifo(path)) {
        return exit_status::input_failed;
    }
    if (!prepare_directory(options.to.value())) {
        return exit_status::output_failed;
    }
    if (options.log) {
        open_log(*options.log);
    }
    // What a spooler killed in the middle of writing a PDF left behind.
    if (const int removed = platform::remove_abandoned_files(options.to.value(), "Druck-");
        removed > 0) {
        report(options.to.value() + ": " + std::to_string(removed) +
               (removed == 1 ? " unfertige Datei" : " unfertige Dateien") +
               " eines abgebrochenen Druckauftrags entfernt");
    }
    if (!install_stop_signals()) {
        report(describe_error(errno));
        return exit_status::input_failed;
    }
    // Ends with the process that started it, however that one ended; one already gone is not
    // waited for.
    if (options.parent) {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != *options.parent) {
            return 0;
        }
    }
    // One descriptor holds the FIFO and its lock for the spooler's whole run; the reading goes
    // through another, which is opened afresh after each report.
    const platform::Descriptor held(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!held.open()) {
        report(path + ": nicht lesbar: " + describe_error(errno));
        return exit_status::input_failed;
    }
    if (!fifo_of_the_user(held.get(), path)) {
        return exit_status::input_failed;
    }
    wait_to_be_the_only_reader(held.get(), path);
    platform::Descriptor fifo(reopened(held.get()));
    if (!fifo.open()) {
        report(path + ": nicht lesbar: " + describe_error(errno));
        return exit_status::input_failed;
    }
    // A writer that opens the FIFO now finds its reader.
    if (options.ready_fd) {
        const platform::Descriptor ready(*options.ready_fd);
        const char line[] = "bereit\n";
        const ssize_t written = ::write(ready.get(), line, sizeof line - 1);
        (void)written;  // one who stopped waiting for it is no concern of the spooler's
    }
    return Spooler(options, std::move(fifo)).run();
}

}  // namespace escp2pdf
