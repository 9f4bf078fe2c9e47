/*
 * Tells what happened on two channels: a German line for people on standard error, and a line of
 * tab-separated fields for a program. The second channel is silent until report_jobs_to has set
 * jobs_fd, the one piece of state here. Callers build the reasons in their messages with
 * describe_error.
 */
#include "escp2pdf/messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <iostream>

namespace escp2pdf {

// Values without a wording of their own keep their number beside the text of strerror, so that the
// message can still be looked up.
std::string describe_error(int errno_value) {
    switch (errno_value) {
        case ENOSPC:
        case EDQUOT:
            return "Datenträger voll";
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case EROFS:
            return "Datenträger schreibgeschützt";
        case ENOENT:
            return "Datei oder Verzeichnis nicht gefunden";
        case ENOTDIR:
            return "ein Teil des Pfades ist kein Verzeichnis";
        case EISDIR:
            return "ist ein Verzeichnis";
        case EIO:
            return "Ein-/Ausgabefehler";
        case EPIPE:
            return "der Empfänger hat die Ausgabe geschlossen";
        default:
            return "Systemfehler " + std::to_string(errno_value) + " (" +
                   std::strerror(errno_value) + ")";
    }
}

// An error that carries no errno value (0) is described like EACCES, as "Zugriff verweigert".
std::string describe_error(const platform::WriteError& error) {
    return describe_error(error.errno_value() != 0 ? error.errno_value() : EACCES);
}

namespace {

int jobs_fd = -1;

// The result holds no raw tab or line end, so those stay unambiguous as separators in job_line.
// The backslash is doubled to keep the escaping reversible: a tab gives \t, a backslash before a t
// gives \\t.
std::string escaped(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (const char c : field) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One job line, written whole; a reader that went away is no concern of the spooler's.
void job_line(std::initializer_list<std::string> fields) {
    if (jobs_fd < 0) {
        return;
    }
    std::string line;
    for (const std::string& field : fields) {
        // An empty line marks the first field, which works because that field is the kind and is
        // not empty. Empty fields after it keep their tab: gedruckt, a.pdf and two empty fields
        // end in two tabs, so a reader can count on the positions.
        line += line.empty() ? "" : "\t";
        line += escaped(field);
    }
    line += '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(jobs_fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // As main ignores SIGPIPE, a closed reader shows up here as a failed write. The rest of
        // the line is dropped, and jobs_fd stays set for the next event.
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

void log_line(const std::string& text) { std::cerr << "escp2pdf: " << text << '\n' << std::flush; }

}  // namespace

void report(const std::string& text) {
    log_line(text);
    job_line({"meldung", text});
}

// Close-on-exec keeps programs started later from holding the descriptor open, which would hide
// the end of the job lines from their reader.
void report_jobs_to(int fd) {
    jobs_fd = fd;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void report_pdf(const std::string& pdf) {
    log_line(pdf + " geschrieben");
    job_line({"pdf", pdf});
}

// An empty queue is put into words for people but stays an empty field in the job line.
void report_handed_over(const std::string& pdf, const std::string& queue,
                        const std::string& answer) {
    log_line(pdf + " an die Druckerwarteschlange " + (queue.empty() ? "des Systems" : queue) +
             " übergeben" + (answer.empty() ? "" : ": " + answer));
    job_line({"gedruckt", pdf, queue, answer});
}

void report_not_printed(const std::string& pdf, const std::string& why) {
    log_line(pdf + ": nicht gedruckt: " + why);
    job_line({"nicht-gedruckt", pdf, why});
}

}  // namespace escp2pdf
