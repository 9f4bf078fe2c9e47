/*
 * Judges from stat data whether an entry may be relied on, and opens a directory only after that
 * judgement. distrust looks at nothing but the status it is handed, so its answer is as fresh as
 * that status. open_trusted_directory therefore holds the entry by a descriptor first, matches it
 * with what follow_links saw, and has distrust judge that same descriptor's status.
 */
#include "files/trust.h"

#include <fcntl.h>

#include <cerrno>

#include "files/descriptor.h"
#include "files/links.h"
#include "files/users.h"
#include "runtime/run_time_error.h"

namespace platform {

namespace {

bool of_kind(const struct stat& status, EntryKind kind) {
    switch (kind) {
        case EntryKind::regular_file:
            return S_ISREG(status.st_mode);
        case EntryKind::directory:
            return S_ISDIR(status.st_mode);
        case EntryKind::fifo:
            return S_ISFIFO(status.st_mode);
    }
    return false;
}

std::string not_of_kind(const struct stat& status, EntryKind kind) {
    if (S_ISLNK(status.st_mode)) {
        return "ist ein Verweis";
    }
    switch (kind) {
        case EntryKind::regular_file:
            return "ist keine gewöhnliche Datei";
        case EntryKind::directory:
            return "ist kein Verzeichnis";
        case EntryKind::fifo:
            return "ist kein FIFO";
    }
    return {};
}

}  // namespace

Distrust distrust(const struct stat& status, const std::string& path, const TrustRule& rule,
                  uid_t user) {
    const bool directory = S_ISDIR(status.st_mode);
    const std::string what = directory ? "das Verzeichnis " + path : path;
    if (!of_kind(status, rule.kind)) {
        return {Distrust::Reason::kind, path + " " + not_of_kind(status, rule.kind)};
    }
    if (status.st_uid != user && !(rule.root_may_own && status.st_uid == 0)) {
        return {Distrust::Reason::owner,
                what + " gehört " + user_name(status.st_uid) + ", nicht " + user_name(user)};
    }
    const bool others_write = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // Write permission for group or world is enough: a directory with mode 0775 is refused, one
    // with 1777 passes only under a rule with sticky_shared.
    if (others_write && !(directory && rule.sticky_shared && (status.st_mode & S_ISVTX) != 0)) {
        return {
            Distrust::Reason::others_may_change,
            what + " darf auch von anderen geändert werden (abhelfen: chmod go-w " + path + ")"};
    }
    return {};
}

std::optional<CheckedDirectory> open_trusted_directory(const std::string& path) {
    const LinkTarget target = follow_links(path);
    if (!target.exists) {
        struct stat missing {};
        // Only ENOENT counts as absence; another error, such as a directory on the way that may
        // not be searched, is reported.
        if (::lstat(target.path.c_str(), &missing) != 0 && errno != ENOENT) {
            fail_errno(errno, false, path);
        }
        return std::nullopt;
    }
    // O_PATH takes whatever is there, so that a file in the directory's place is named as one.
    const Descriptor entry(::open(target.path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!entry.open() || ::fstat(entry.get(), &status) != 0) {
        fail_errno(errno, false, path);
    }
    if (status.st_dev != target.device || status.st_ino != target.inode) {
        fail(error_number::access_denied, path);  // replaced since it was looked at
    }
    // Both allowances of the rule stay off, so a sticky directory open to others is refused too.
    if (Distrust why = distrust(status, path, {EntryKind::directory}); why) {
        return CheckedDirectory{-1, std::move(why)};
    }
    // An O_PATH descriptor cannot list entries. Opening "." relative to it reaches the directory
    // just checked, even if path has been renamed or replaced meanwhile.
    const int directory = ::openat(entry.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        fail_errno(errno, false, path);
    }
    return CheckedDirectory{directory, {}};
}

}  // namespace platform
