#include "escp2pdf/conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "escp2pdf/messages.h"
#include "escp2pdf/output_file.h"
#include "pdf/renderer.h"

namespace escp2pdf {

namespace {

// Feeds everything the descriptor gives into the interpreter; false, with errno, on a read error.
bool feed_all(int fd, escp::Interpreter& interpreter) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        interpreter.feed({chunk, static_cast<std::size_t>(got)});
    }
}

}  // namespace

int convert(const Options& options) {
    const bool from_standard_input = !options.input || *options.input == "-";
    const std::string input_name = from_standard_input ? "Standardeingabe" : *options.input;
    const int fd =
        from_standard_input ? STDIN_FILENO : ::open(options.input->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report(input_name + ": nicht lesbar: " + describe_error(errno));
        return exit_status::input_failed;
    }
    escp::Interpreter interpreter(options.paper);
    const bool read = feed_all(fd, interpreter);
    const int read_error = errno;
    if (!from_standard_input) {
        ::close(fd);
    }
    if (!read) {
        report(input_name + ": nicht lesbar: " + describe_error(read_error));
        return exit_status::input_failed;
    }
    const escp::Document document = interpreter.finish_job();
    for (const std::string& warning : interpreter.take_warnings()) {
        report(std::string(input_name).append(": ").append(warning));
    }
    const std::string pdf = pdf::render(document);
    try {
        if (options.output) {
            replace_file(*options.output, pdf);
        } else if (from_standard_input) {
            write_all(STDOUT_FILENO, pdf, "Standardausgabe");
        } else {
            replace_file(*options.input + ".pdf", pdf);
        }
    } catch (const WriteError& error) {
        report(std::string(error.what()) + ", kein PDF geschrieben");
        return exit_status::output_failed;
    }
    return 0;
}

}  // namespace escp2pdf
