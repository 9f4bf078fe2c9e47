/*
 * Checks the entries of a pool that the launcher would use, by paths relative to the working
 * directory. Both functions take an entry's state from the file system, hand it to
 * platform::distrust and return the first message found, or an empty string when there is none.
 * The pool argument only names the directory in messages, so the caller must already be in it.
 */
#include "werkzeug/launcher_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "files/trust.h"

namespace werkzeug {

std::string printer_distrust() {
    struct Entry {
        const char* path;
        platform::EntryKind kind;
    };
    constexpr std::array<Entry, 3> entries{
        {{"LPT1", platform::EntryKind::fifo},
         {"Druck", platform::EntryKind::directory},
         {"Druck/escp2pdf.log", platform::EntryKind::regular_file}}};
    for (const Entry& entry : entries) {
        struct stat status {};
        // lstat describes a link itself, not its target. A missing entry is passed over, so a pool
        // without a log still passes.
        if (::lstat(entry.path, &status) != 0) {
            continue;
        }
        const bool lpt1 = entry.kind == platform::EntryKind::fifo;
        if (lpt1 && S_ISLNK(status.st_mode)) {
            continue;
        }
        // A plain file in LPT1's place is the organiser's own printer, checked as a file.
        const platform::EntryKind kind =
            lpt1 && S_ISREG(status.st_mode) ? platform::EntryKind::regular_file : entry.kind;
        const platform::Distrust why = platform::distrust(status, entry.path, {kind});
        // Once chmod has closed the FIFO to others, the loop goes on to the remaining entries. If
        // chmod fails, the message below is returned.
        if (why.reason == platform::Distrust::Reason::others_may_change && lpt1 &&
            S_ISFIFO(status.st_mode) && ::chmod(entry.path, 0600) == 0) {
            continue;
        }
        if (why) {
            return why.message;
        }
    }
    return {};
}

std::string publisher_distrust(const std::string& pool) {
    struct stat status {};
    if (::lstat("veroeffentlichen", &status) != 0) {
        return "veroeffentlichen ist keine gewöhnliche Datei";
    }
    const platform::TrustRule file{platform::EntryKind::regular_file, true, false};
    if (const platform::Distrust why = platform::distrust(status, "veroeffentlichen", file)) {
        return why.message;
    }
    if (::access("veroeffentlichen", X_OK) != 0) {
        return "veroeffentlichen ist nicht ausführbar (abhelfen: chmod u+x " + pool +
               "/veroeffentlichen)";
    }
    const platform::TrustRule directory{platform::EntryKind::directory, true, false};
    // The directory matters as well: whoever may write there could swap the file just checked.
    if (::stat(".", &status) != 0) {
        return "das Verzeichnis " + pool + " ist nicht lesbar";
    }
    if (const platform::Distrust why = platform::distrust(status, pool, directory)) {
        return why.message;
    }
    return {};
}

}  // namespace werkzeug
