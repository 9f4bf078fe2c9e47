#include "escp2pdf/conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "escp2pdf/messages.h"
#include "files/atomic_file.h"
#include "pdf/renderer.h"

namespace escp2pdf {

namespace {

// Writes bytes to a descriptor that is not a file of its own (standard output).
void write_all(int fd, std::string_view bytes) {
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
    const auto close_input = [&] {
        if (!from_standard_input) {
            ::close(fd);
        }
    };
    const bool to_standard_output = !options.output && from_standard_input;
    const std::string output_name = options.output       ? *options.output
                                    : to_standard_output ? "Standardausgabe"
                                                         : *options.input + ".pdf";
    const auto write_failed = [&](const platform::WriteError& error) {
        close_input();
        report(output_name + ": " + describe_error(error) + ", kein PDF geschrieben");
        return exit_status::output_failed;
    };
    // Each page goes into the PDF as soon as it is complete, the PDF into its file as it is made.
    std::optional<platform::AtomicFile> file;
    try {
        if (!to_standard_output) {
            file.emplace(platform::AtomicFile::replacing(output_name));
        }
    } catch (const platform::WriteError& error) {
        return write_failed(error);
    }
    try {
        escp::Interpreter interpreter(options.paper);
        pdf::Writer writer(paper_of(options.paper), [&](std::string_view bytes) {
            if (file) {
                file->write(bytes);
            } else {
                write_all(STDOUT_FILENO, bytes);
            }
        });
        char chunk[65536];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                report(input_name + ": nicht lesbar: " + describe_error(errno));
                close_input();
                return exit_status::input_failed;
            }
            interpreter.feed({chunk, static_cast<std::size_t>(got)});
            for (const escp::Page& page : interpreter.take_pages()) {
                writer.add(page);
            }
        }
        close_input();
        const escp::Document rest = interpreter.finish_job();
        for (const std::string& warning : interpreter.take_warnings()) {
            report(std::string(input_name).append(": ").append(warning));
        }
        for (const escp::Page& page : rest.pages) {
            writer.add(page);
        }
        writer.finish();
        if (file) {
            file->commit();
        }
    } catch (const platform::WriteError& error) {
        return write_failed(error);
    }
    return 0;
}

}  // namespace escp2pdf
