#include "printer/lpt1.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "files/descriptor.h"
#include "files/links.h"
#include "runtime/run_time_error.h"

namespace platform {

namespace {

Descriptor printer;

void close_printer() { printer.reset(); }

// Opening without blocking is what makes a FIFO without reader fail (ENXIO) instead of waiting
// for one. The descriptor stays non-blocking: a device that is not ready then refuses the first
// line instead of holding the program; later writes wait for it in poll. A link to the printer is
// followed only as every link is (follow_links): a link that another user planted is run-time
// error 5, never a way to add the reports to a file of the organiser's.
void try_to_open() {
    close_printer();
    printer.reset(
        open_followed(printer_name, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

void wait_until_writable() {
    pollfd waiting{printer.get(), POLLOUT, 0};
    while (::poll(&waiting, 1, -1) < 0 && errno == EINTR) {
    }
}

// What one write achieved: some bytes went out, the printer takes nothing just now, or it
// reports an error.
enum class Write { progress, busy, failed };

Write write_some(std::string_view& bytes) {
    for (;;) {
        const ssize_t written = ::write(printer.get(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            return Write::progress;
        }
        if (written == 0 || errno == EAGAIN) {
            return Write::busy;
        }
        if (errno != EINTR) {
            return Write::failed;
        }
    }
}

void write_rest(std::string_view bytes) {
    while (!bytes.empty()) {
        switch (write_some(bytes)) {
            case Write::progress:
                break;
            case Write::busy:
                wait_until_writable();
                break;
            case Write::failed:
                close_printer();
                fail(error_number::printer_failed, printer_name);
        }
    }
}

}  // namespace

void open_printer() { try_to_open(); }

bool print_first_line(std::string_view bytes) {
    if (!printer.open()) {
        try_to_open();
        if (!printer.open()) {
            return false;
        }
    }
    if (write_some(bytes) != Write::progress) {
        close_printer();
        return false;
    }
    // It took a part of the line, so it is switched on; the rest waits as any later line does.
    write_rest(bytes);
    return true;
}

void print(std::string_view bytes) {
    if (!printer.open()) {
        fail(error_number::printer_failed, printer_name);
    }
    write_rest(bytes);
}

}  // namespace platform
