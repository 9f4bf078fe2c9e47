/*
 * Converts one stream from start to end: the input is opened first, then the output, and after
 * that the bytes go in chunks to a PrintJob, which is given the output as its Destination. Input
 * and NamedOutput hide from convert whether a file or a standard stream lies behind them. A
 * failure at either end becomes a German message and an exit status of its own.
 */
#include "escp2pdf/conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "escp2pdf/messages.h"
#include "escp2pdf/print_job.h"
#include "files/atomic_file.h"
#include "files/descriptor.h"

namespace escp2pdf {

namespace {

// Writes bytes to a descriptor that is not a file of its own (standard output).
void write_all(int fd, std::string_view bytes) {
    // A write may take only part of the bytes, so the view shrinks by what went out and the rest
    // is tried again. After EINTR nothing has gone out and the same bytes are offered once more.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw platform::WriteError(errno, 0);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The PDF named on the command line, made before the input is read (so that a PDF that cannot
// be written is said before anything is read), or standard output.
class NamedOutput : public Destination {
public:
    // Without a path file_ stays empty, which write and keep take to mean standard output.
    explicit NamedOutput(const std::optional<std::string>& path) {
        if (path) {
            file_.emplace(platform::AtomicFile::replacing(*path));
        }
    }
    void open(const JobNames& /*names*/) override {}
    void write(std::string_view bytes) override {
        if (file_) {
            file_->write(bytes);
        } else {
            write_all(STDOUT_FILENO, bytes);
        }
    }
    // Only this commits the file; drop destroys the AtomicFile without a commit. Bytes for
    // standard output have already gone out, so nothing is left to do for them.
    std::string keep() override {
        if (file_) {
            file_->commit();
        }
        return {};
    }
    void drop() noexcept override { file_.reset(); }

private:
    std::optional<platform::AtomicFile> file_;
};

// The input, closed on every way out unless it is standard input.
class Input {
public:
    // The members are initialised in the order of their declaration, so standard_ has to stay
    // first: name_ and file_ both depend on it. For standard input file_ gets -1, so descriptor 0
    // is never owned here.
    explicit Input(const std::optional<std::string>& path)
        : standard_(!path || *path == "-"),
          name_(standard_ ? "Standardeingabe" : *path),
          file_(standard_ ? -1 : ::open(path->c_str(), O_RDONLY | O_CLOEXEC)) {}

    bool opened() const { return standard_ || file_.open(); }
    const std::string& name() const { return name_; }
    int fd() const { return standard_ ? STDIN_FILENO : file_.get(); }

private:
    bool standard_;
    std::string name_;
    platform::Descriptor file_;
};

}  // namespace

int convert(const Options& options) {
    const Input input(options.input);
    if (!input.opened()) {
        report(input.name() + ": nicht lesbar: " + describe_error(errno));
        return exit_status::input_failed;
    }
    const bool from_standard_input = !options.input || *options.input == "-";
    const bool stream_out = !options.output && from_standard_input;
    // The suffix is appended, not exchanged: brief.prn becomes brief.prn.pdf. The last branch may
    // dereference options.input, because without an input one of the other two has been taken.
    const std::string output_name = options.output ? *options.output
                                    : stream_out   ? "Standardausgabe"
                                                   : *options.input + ".pdf";
    const auto write_failed = [&](const platform::WriteError& error) {
        report(output_name + ": " + describe_error(error) + ", kein PDF geschrieben");
        return exit_status::output_failed;
    };
    // An optional, so that the constructor can throw inside the try block while the object lives
    // on for the job below.
    std::optional<NamedOutput> output;
    try {
        output.emplace(stream_out ? std::nullopt : std::optional<std::string>(output_name));
    } catch (const platform::WriteError& error) {
        return write_failed(error);
    }
    escp::Interpreter interpreter(options.paper);
    PrintJob job(interpreter, options.paper, *output, input.name());
    char chunk[65536];
    // Once the job has failed, reading on would be of no use; the reason is fetched from finish
    // below.
    while (!job.failed()) {
        const ssize_t got = ::read(input.fd(), chunk, sizeof chunk);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            report(input.name() + ": nicht lesbar: " + describe_error(errno));
            return exit_status::input_failed;
        }
        job.feed({chunk, static_cast<std::size_t>(got)});
    }
    // Reached both at the end of the input and after a failed job, so a write error from either
    // the loop or the finish is reported in one place.
    const PrintJob::Outcome outcome = job.finish(true);
    if (outcome.failure) {
        return write_failed(*outcome.failure);
    }
    return 0;
}

}  // namespace escp2pdf
