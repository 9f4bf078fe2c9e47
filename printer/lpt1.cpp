#include "printer/lpt1.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/descriptor.h"
#include "files/links.h"
#include "files/trust.h"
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
// A FIFO or plain file of another user is a printer that is not switched on: the reports would
// go to him (he may read the FIFO, or hand his own bytes to the spooler as the user's).
void try_to_open() {
    close_printer();
    printer.reset(
        open_followed(printer_name, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat found {};
    if (printer.open() && ::fstat(printer.get(), &found) == 0 &&
        (S_ISFIFO(found.st_mode) || S_ISREG(found.st_mode)) &&
        distrust(found, printer_name,
                 {S_ISFIFO(found.st_mode) ? EntryKind::fifo : EntryKind::regular_file})
                .reason == Distrust::Reason::owner) {
        close_printer();
    }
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

// Looked for at start, as the programs always have (a planted link is refused then); then closed
// again, so that no report waits for another program's first report to end.
void open_printer() {
    try_to_open();
    close_printer();
}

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

void end_report() { close_printer(); }

void print(std::string_view bytes) {
    if (!printer.open()) {
        fail(error_number::printer_failed, printer_name);
    }
    write_rest(bytes);
}

}  // namespace platform
