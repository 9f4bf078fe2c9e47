#include "escp2pdf/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>

#include "escp2pdf/messages.h"
#include "escp2pdf/pdf_name.h"
#include "escp2pdf/print_queue.h"
#include "files/atomic_file.h"
#include "pdf/renderer.h"

namespace escp2pdf {

namespace {

using Clock = std::chrono::steady_clock;

// The programs keep LPT1 open for their whole run: a pause is what ends a report.
constexpr auto job_pause = std::chrono::milliseconds(1000);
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
        if (errno == ENOENT && ::mkfifo(path.c_str(), 0666) == 0) {
            return true;
        }
        if (errno != EEXIST || attempt == make_attempts) {
            report(path + ": FIFO lässt sich nicht anlegen: " + describe_error(errno));
            return false;
        }
    }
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
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        report(path + ": Protokoll lässt sich nicht anlegen: " + describe_error(errno));
        return;
    }
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
}

class Spooler {
public:
    explicit Spooler(const Options& options)
        : options_(options), interpreter_(options.paper), queue_(options.print_queue) {}

    int run(int fifo) {
        pollfd watched[2] = {{fifo, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
        std::optional<Clock::time_point> stop_deadline;
        for (;;) {
            const auto now = Clock::now();
            if (stop_deadline && (!in_job_ || now >= *stop_deadline)) {
                if (in_job_) {
                    report(
                        options_.watch.value() +
                        ": der Druckauftrag in Arbeit endet hier, weil der Spooler beendet wird");
                    finish_job();
                }
                queue_.stop();
                return 0;
            }
            // No job and no hand-off: nothing to do until a byte or a signal comes.
            std::optional<Clock::time_point> wake = queue_.next_deadline();
            if (in_job_) {
                wake = std::min(wake.value_or(Clock::time_point::max()), last_byte_ + job_pause);
            }
            if (stop_deadline) {
                wake = std::min(wake.value_or(Clock::time_point::max()), *stop_deadline);
            }
            int timeout = -1;
            if (wake) {
                timeout = static_cast<int>(std::clamp<long long>(
                    std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count(), 0, 1000));
            }
            if (::poll(watched, 2, timeout) < 0) {
                if (errno == EINTR) {
                    continue;  // the signal's byte is in the pipe for the next poll
                }
                report(options_.watch.value() + ": " + describe_error(errno));
                return exit_status::input_failed;
            }
            if (watched[0].revents & POLLIN) {
                take_bytes(fifo);
            }
            if ((watched[1].revents & POLLIN) && stop_requested() && !stop_deadline) {
                // A job in progress gets a moment to reach its end; a writer that never pauses
                // does not hold the spooler up beyond it.
                stop_deadline = Clock::now() + stop_grace;
            }
            if (in_job_ && Clock::now() - last_byte_ >= job_pause) {
                finish_job();
            }
            queue_.check();
        }
    }

private:
    // A bounded share of what is there (no more than one cut job's worth), so that a writer that
    // never pauses still leaves room for signals, caps and the print queue.
    void take_bytes(int fifo) {
        char chunk[piece];
        const ssize_t got = ::read(fifo, chunk, sizeof chunk);
        if (got <= 0) {
            return;
        }
        last_byte_ = Clock::now();
        // In pieces, so that the job is cut at its page cap before the interpreter's own
        // cap leaves pages out.
        for (std::size_t at = 0, length = 0; at < static_cast<std::size_t>(got); at += length) {
            if (!in_job_) {
                start_job();
            }
            // No byte ends more than one page: close to the cap the pieces shrink to the
            // pages still allowed, so that the cut comes at the cap itself.
            length = std::min({piece, static_cast<std::size_t>(got) - at,
                               job_pages_ < most_pages_per_spooler_job
                                   ? most_pages_per_spooler_job - job_pages_
                                   : std::size_t{1}});
            interpreter_.feed({chunk + at, length});
            job_bytes_ += length;
            for (const escp::Page& page : interpreter_.take_pages()) {
                add_page(page);
                ++job_pages_;
            }
            if (job_bytes_ >= most_bytes_per_job || job_pages_ >= most_pages_per_spooler_job) {
                report(options_.watch.value() + ": Druckauftrag nach " +
                       (job_bytes_ >= most_bytes_per_job
                            ? std::to_string(most_bytes_per_job / mebibyte) + " MiB"
                            : std::to_string(job_pages_) + " Seiten") +
                       " abgeschnitten, der Rest wird ein neuer Druckauftrag");
                finish_job();
            }
        }
    }

    void start_job() {
        in_job_ = true;
        started_ = std::time(nullptr);
        job_bytes_ = 0;
        job_pages_ = 0;
        lost_ = false;
    }

    // The job's PDF is begun with its first page, which names it, and every page goes into the
    // file as soon as it is complete.
    void add_page(const escp::Page& page) {
        if (lost_) {
            return;
        }
        std::string path;
        try {
            if (!writer_) {
                stem_ = pdf_stem(started_, page);
                path = options_.to.value() + "/" + stem_ + ".pdf";
                prepare_output();
                file_.emplace(platform::AtomicFile::in_directory(options_.to.value(), stem_));
                writer_ = std::make_unique<pdf::Writer>(
                    interpreter_paper_, [this](std::string_view bytes) { file_->write(bytes); });
            }
            writer_->add(page);
        } catch (const platform::WriteError& error) {
            lose_job(path.empty() ? options_.to.value() + "/" + stem_ + ".pdf" : path,
                     describe_error(error));
        }
    }

    void finish_job() {
        in_job_ = false;
        const escp::Document rest = interpreter_.finish_job();
        for (const std::string& warning : interpreter_.take_warnings()) {
            report(options_.watch.value() + ": " + warning);
        }
        for (const escp::Page& page : rest.pages) {
            add_page(page);
        }
        if (lost_) {
            report(lost_because_);
            lost_ = false;
            return;
        }
        if (!writer_) {
            return;  // nothing was put on paper
        }
        std::string written;
        try {
            writer_->finish();
            writer_.reset();
            written = file_->commit_new(stem_, ".pdf");
            file_.reset();
        } catch (const platform::WriteError& error) {
            lose_job(options_.to.value() + "/" + stem_ + ".pdf", describe_error(error));
            report(lost_because_);
            lost_ = false;
            return;
        }
        report(written + " geschrieben");
        if (options_.print_queue) {
            queue_.hand_over(written);
        }
    }

    // Said when the job has ended, so that the message marks its end.
    void lose_job(const std::string& path, const std::string& reason) {
        lost_because_ = path + ": " + reason + ", der Druckauftrag ist verloren";
        writer_.reset();
        file_.reset();
        lost_ = true;
    }

    // DIR and the log, made again when they have gone since the last job.
    void prepare_output() {
        struct stat found {};
        if (::stat(options_.to->c_str(), &found) != 0 && errno == ENOENT) {
            ::mkdir(options_.to->c_str(), 0777);
        }
        if (options_.log) {
            open_log(*options_.log);
        }
    }

    const Options& options_;
    escp::Interpreter interpreter_;
    const escp::Paper interpreter_paper_ = escp::paper_of(options_.paper);
    PrintQueue queue_;
    bool in_job_ = false;
    bool lost_ = false;
    std::string lost_because_;
    std::time_t started_ = 0;
    std::size_t job_bytes_ = 0;
    std::size_t job_pages_ = 0;
    Clock::time_point last_byte_;
    std::string stem_;
    std::optional<platform::AtomicFile> file_;
    std::unique_ptr<pdf::Writer> writer_;
};

}  // namespace

int run_spooler(const Options& options) {
    const std::string& path = options.watch.value();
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
    const int fifo = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
        report(path + ": nicht lesbar: " + describe_error(errno));
        return exit_status::input_failed;
    }
    // A writer of its own keeps the FIFO from ever reporting an end when a program closes it,
    // so that the reader neither spins on that end nor misses the next program's bytes.
    const int own_writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own_writer < 0) {
        report(path + ": " + describe_error(errno));
        return exit_status::input_failed;
    }
    wait_to_be_the_only_reader(fifo, path);
    const int status = Spooler(options).run(fifo);
    ::close(own_writer);
    ::close(fifo);
    return status;
}

}  // namespace escp2pdf
