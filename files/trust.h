#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace platform {

// What an entry must be to be trusted.
enum class EntryKind { regular_file, directory, fifo };

struct TrustRule {
    EntryKind kind = EntryKind::regular_file;
    // Root's too, as the system's own (a module the package installed); else the user's alone.
    bool root_may_own = false;
    // A directory others may write to is trusted with the sticky bit (as /tmp): they can then
    // neither remove nor rename what is not theirs.
    bool sticky_shared = false;
};

// Why an entry is not to be trusted, in the one form every message about it takes:
//   "PATH ist keine gewöhnliche Datei" ("kein Verzeichnis", "kein FIFO", "ein Verweis")
//   "PATH gehört anna, nicht otto"
//   "PATH darf auch von anderen geändert werden (abhelfen: chmod go-w PATH)"
// with a directory named "das Verzeichnis PATH". Checked in that order; the first that applies.
struct Distrust {
    enum class Reason { none, kind, owner, others_may_change };
    Reason reason = Reason::none;
    std::string message;  // empty for none

    explicit operator bool() const { return reason != Reason::none; }
};

// The entry that status describes (from fstat, or lstat when a link is not to be taken) is
// trusted when it is of the rule's kind, belongs to user (or to root where the rule allows)
// and nobody else may change it.
Distrust distrust(const struct stat& status, const std::string& path, const TrustRule& rule,
                  uid_t user = ::geteuid());

// A directory that path leads to, its links followed only as follow_links (files/links.h) allows:
// a link that another user planted is run-time error 5 naming path. Opened and checked as it is
// now, so that what is trusted is what the descriptor holds, whatever happens to the name later.
// No value when there is no such directory; -1 in the result's descriptor after a distrust, which
// then says why.
struct CheckedDirectory {
    int fd = -1;  // the caller's to close
    Distrust why;
};
std::optional<CheckedDirectory> open_trusted_directory(const std::string& path);

}  // namespace platform
