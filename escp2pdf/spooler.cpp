#include "escp2pdf/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <stdexcept>

#include "escp2pdf/messages.h"
#include "escp2pdf/output_file.h"
#include "escp2pdf/print_queue.h"
#include "pdf/renderer.h"

namespace escp2pdf {

namespace {

using Clock = std::chrono::steady_clock;

// The programs keep LPT1 open for their whole run: a pause is what ends a report.
constexpr auto job_pause = std::chrono::milliseconds(1000);

// Written by the signal handler, read in the poll loop.
int stop_pipe[2] = {-1, -1};

// While a second spooler waits for the first, it holds no job: a stop ends it at once.
volatile std::sig_atomic_t waiting_for_the_fifo = 0;

extern "C" void request_stop(int) {
    if (waiting_for_the_fifo != 0) {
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

// LPT1 as a FIFO: made when nothing is there, refused when something else is. False after the
// message.
bool prepare_fifo(const std::string& path) {
    struct stat found {};
    if (::stat(path.c_str(), &found) == 0) {
        if (S_ISFIFO(found.st_mode)) {
            return true;
        }
        report(path + " ist kein FIFO, sondern " +
               (S_ISREG(found.st_mode)   ? "eine Datei"
                : S_ISDIR(found.st_mode) ? "ein Verzeichnis"
                : S_ISCHR(found.st_mode) ? "ein Gerät"
                                         : "etwas anderes") +
               "; es bleibt unberührt. Bitte entfernen oder einen anderen Namen angeben.");
        return false;
    }
    if (errno == ENOENT && ::mkfifo(path.c_str(), 0666) == 0) {
        return true;
    }
    report(path + ": FIFO lässt sich nicht anlegen: " + describe_error(errno));
    return false;
}

// DIR, made when it is missing. False after the message.
bool prepare_directory(const std::string& path) {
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
    report(path + ": Verzeichnis lässt sich nicht anlegen: " + describe_error(errno));
    return false;
}

// The name of a job's PDF, by the local time its first byte came.
std::string stem_of(std::time_t started) {
    std::tm local{};
    ::localtime_r(&started, &local);
    char stem[64];
    std::strftime(stem, sizeof stem, "Druck-%Y-%m-%d-%H%M%S", &local);
    return stem;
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
    if (::flock(fifo, LOCK_EX | LOCK_NB) == 0) {
        return;
    }
    report(path +
           " wird schon von einem anderen escp2pdf gelesen; dieser übernimmt, wenn jener endet.");
    waiting_for_the_fifo = 1;
    while (::flock(fifo, LOCK_EX) != 0) {
    }
    waiting_for_the_fifo = 0;
}

class Spooler {
public:
    explicit Spooler(const Options& options) : options_(options), interpreter_(options.paper) {}

    int run(int fifo) {
        pollfd watched[2] = {{fifo, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
        bool stopping = false;
        for (;;) {
            if (stopping && !in_job_) {
                return 0;
            }
            int timeout = -1;  // no job: nothing to do until a byte or a signal comes
            if (in_job_) {
                const auto left = job_pause - (Clock::now() - last_byte_);
                timeout = static_cast<int>(std::max<long long>(
                    0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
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
            if ((watched[1].revents & POLLIN) && stop_requested()) {
                stopping = true;
            }
            if (in_job_ && Clock::now() - last_byte_ >= job_pause) {
                finish_job();
            }
        }
    }

private:
    void take_bytes(int fifo) {
        char chunk[65536];
        ssize_t got;
        while ((got = ::read(fifo, chunk, sizeof chunk)) > 0) {
            if (!in_job_) {
                in_job_ = true;
                started_ = std::time(nullptr);
            }
            last_byte_ = Clock::now();
            interpreter_.feed({chunk, static_cast<std::size_t>(got)});
        }
    }

    void finish_job() {
        in_job_ = false;
        const escp::Document document = interpreter_.finish_job();
        for (const std::string& warning : interpreter_.take_warnings()) {
            report(options_.watch.value() + ": " + warning);
        }
        if (document.pages.empty()) {
            return;  // nothing was put on paper
        }
        std::string written;
        try {
            written = write_new_pdf(options_.to.value(), stem_of(started_), pdf::render(document));
        } catch (const std::exception& error) {
            report(std::string(error.what()) + ", der Druckauftrag ist verloren");
            return;
        }
        if (options_.print_queue) {
            hand_to_print_queue(written, *options_.print_queue);
        }
    }

    const Options& options_;
    escp::Interpreter interpreter_;
    bool in_job_ = false;
    std::time_t started_ = 0;
    Clock::time_point last_byte_;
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
