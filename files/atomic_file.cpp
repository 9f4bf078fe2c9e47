/*
 * Bytes go into a hidden, locked temporary file, and a rename then gives it its final name. A file
 * begins in replacing or in_directory, both ending in open_temporary; after the writes it is
 * finished by commit, by commit_new, or by flush and then rename_into_place. A non-empty
 * temporary_ marks a file still to be removed: a successful rename clears it, and abandon, which
 * the destructor runs too, unlinks what is left. SyncRound gathers flushed files and renames them
 * together; current_round points to the innermost round alive.
 */
#include "files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "files/descriptor.h"
#include "files/files.h"
#include "files/links.h"
#include "runtime/run_time_error.h"

namespace platform {

namespace {

constexpr std::string_view hidden_suffix = ".tmp";

// "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x"; without the case for slash 0
// the root would come out empty.
std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A failed system call; the programs' run-time error follows from errno_value.
[[noreturn]] void fail_with(int errno_value) { throw WriteError(errno_value, 0); }

// The owner, group and permission bits of the replaced file, as far as the process may set them.
void take_over_ownership(int fd, const struct stat& old) {
    // Giving a file to another owner usually needs privilege, so on failure the group alone is
    // tried; an owner of -1 leaves the owner as it is.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)ignored;
    }
    // After the chown, because a change of owner can clear the set-user-ID and set-group-ID bits.
    // The mask drops the file type: 0100644 becomes 0644.
    const int ignored = ::fchmod(fd, old.st_mode & 07777);
    (void)ignored;
}

// Makes a rename in the directory durable.
void sync_directory(const std::string& directory) {
    // The rename has already happened by now, so a directory that cannot be opened or synced is
    // not reported.
    const Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.open()) {
        ::fsync(fd.get());
    }
}

}  // namespace

WriteError::WriteError(int errno_value, int number)
    : std::runtime_error(errno_value != 0 ? "write failed, errno " + std::to_string(errno_value)
                                          : "write failed, error " + std::to_string(number)),
      errno_value_(errno_value),
      number_(number) {}

AtomicFile AtomicFile::replacing(const std::string& path) {
    AtomicFile file;
    LinkTarget followed;
    try {
        // Links are resolved first, so that the temporary file lies in the directory of the real
        // target and the rename stays within it.
        followed = follow_links(path);
    } catch (const RunTimeError& error) {
        throw WriteError(0, error.number());
    }
    const std::string& target = followed.path;
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    // Only ENOENT means a new file; another error ends the call before a temporary file is made.
    if (!replacing && errno != ENOENT) {
        fail_with(errno);
    }
    if (replacing) {
        // Only a plain file is replaced, and one that may not be written is not replaced either.
        if (!S_ISREG(old.st_mode)) {
            throw WriteError(S_ISDIR(old.st_mode) ? EISDIR : 0, error_number::access_denied);
        }
        // Opened only to let the kernel check write permission, since a rename asks for rights on
        // the directory and not on the file. Without O_TRUNC the old content stays, and O_NONBLOCK
        // keeps a FIFO put there meanwhile from blocking.
        const Descriptor existing(
            ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (!existing.open()) {
            fail_with(errno);
        }
        // Not the file whose way was checked: something has been put in its place since.
        struct stat opened {};
        // A file that appeared after follow_links found none has exists false and is refused too.
        if (::fstat(existing.get(), &opened) != 0 || !followed.exists ||
            opened.st_dev != followed.device || opened.st_ino != followed.inode) {
            throw WriteError(0, error_number::access_denied);
        }
    }
    file.target_ = target;
    file.directory_ = directory_of(target);
    // For "a.txt" this looks for .a.txt.*.tmp. A file for the same target waiting in a SyncRound
    // survives, because its lock belongs to another open of the file and conflicts even within one
    // process.
    remove_abandoned_files(file.directory_, name_of(target) + ".");
    file.open_temporary(file.directory_, name_of(target));
    // Done while the file is still empty, so that the bytes arrive after the old permissions are
    // set.
    if (replacing) {
        take_over_ownership(file.fd_.get(), old);
    }
    return file;
}

// Leaves target_ empty, so such a file is finished with commit_new; commit and rename_into_place
// need a target. No leftovers are removed here.
AtomicFile AtomicFile::in_directory(const std::string& directory, const std::string& stem) {
    AtomicFile file;
    file.directory_ = directory;
    file.open_temporary(directory, stem);
    return file;
}

// A new file under a name no one can foresee, made by this call alone: an existing entry of that
// name (a planted link, FIFO or directory) is never opened. The file is locked for as long as it
// is written, so that remove_abandoned_files leaves it alone; one removed by that between its
// making and the lock is made anew.
void AtomicFile::open_temporary(const std::string& directory, const std::string& name) {
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string base = directory + "/." + name + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            fail_with(errno);
        }
        std::string candidate = base;
        for (const unsigned char byte : random) {
            // There are 62 letters, so byte 200 gives 200 - 3 * 62 = 14, the letter O. Uniqueness
            // rests on O_EXCL, not on these letters.
            candidate += letters[byte % letters.size()];
        }
        candidate += hidden_suffix;
        Descriptor fd(
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.open()) {
            if (errno != EEXIST) {
                fail_with(errno);
            }
            continue;
        }
        struct stat status {};
        if (::flock(fd.get(), LOCK_EX) == 0 && ::fstat(fd.get(), &status) == 0 &&
            status.st_nlink > 0) {
            fd_ = std::move(fd);
            temporary_ = std::move(candidate);
            return;
        }
    }
    throw WriteError(0, error_number::write_failed);
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      directory_(std::move(other.directory_)) {}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::write(std::string_view bytes) {
    // A write may take only part: if 4 of 10 bytes go out, the next pass offers the other 6.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, because the close and unlink in abandon can overwrite errno.
            const int error = errno;
            abandon();
            fail_with(error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFile::flush() {
    if (::fsync(fd_.get()) != 0) {
        const int error = errno;
        abandon();
        fail_with(error);
    }
}

void AtomicFile::rename_into_place() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        abandon();
        fail_with(error);
    }
    // The temporary name no longer exists, so nothing is left to unlink. A close error after this
    // is thrown with the new file already in place.
    temporary_.clear();
    if (const int error = fd_.close(); error != 0) {
        fail_with(error);
    }
}

namespace {

SyncRound* current_round = nullptr;

}  // namespace

// Rounds nest like a stack through outer_, so they must end in the reverse order of their making,
// as local objects do.
SyncRound::SyncRound() : outer_(current_round) { current_round = this; }

SyncRound::~SyncRound() { current_round = outer_; }

SyncRound* SyncRound::current() { return current_round; }

void SyncRound::add(AtomicFile file) {
    // Erasing the earlier file destroys it, which removes its temporary file. Writing a, b and
    // then a again leaves the order b, a.
    files_.remove_if([&](const AtomicFile& earlier) { return earlier.target() == file.target(); });
    files_.push_back(std::move(file));
}

void SyncRound::commit() {
    // Held locally, so that when a rename throws, the files not yet renamed are destroyed on the
    // way out and their temporary files go with them.
    std::list<AtomicFile> files = std::move(files_);
    files_.clear();
    std::vector<std::string> directories;
    const auto sync_directories = [&] {
        for (const std::string& directory : directories) {
            sync_directory(directory);
        }
    };
    try {
        for (AtomicFile& file : files) {
            if (std::find(directories.begin(), directories.end(), file.directory()) ==
                directories.end()) {
                // Noted before the rename, because rename_into_place can still throw on close
                // after the rename has succeeded, and that directory needs its sync too.
                directories.push_back(file.directory());
            }
            failed_ = file.target();
            file.rename_into_place();
        }
        failed_.clear();
    } catch (...) {
        sync_directories();
        throw;
    }
    sync_directories();
}

void AtomicFile::flush_and_close() {
    int error = ::fsync(fd_.get()) != 0 ? errno : 0;
    // The close runs even when fsync failed, but its error counts only if fsync had none.
    if (const int closing = fd_.close(); error == 0) {
        error = closing;
    }
    if (error != 0) {
        abandon();
        fail_with(error);
    }
}

void AtomicFile::commit() {
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete content.
    flush_and_close();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        abandon();
        fail_with(error);
    }
    temporary_.clear();
    sync_directory(directory_);
}

std::string AtomicFile::commit_new(const std::string& stem, const std::string& extension) {
    flush_and_close();
    for (int number = 1;; ++number) {
        std::string path = directory_ + "/" + stem;
        if (number > 1) {
            path.append("-").append(std::to_string(number));
        }
        path += extension;
        // Renamed only where no file is: a name taken since the check is never replaced.
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) ==
            0) {
            temporary_.clear();
            sync_directory(directory_);
            return path;
        }
        // EEXIST means the name is taken and the next number is tried; any other error ends the
        // search.
        if (errno != EEXIST) {
            const int error = errno;
            abandon();
            fail_with(error);
        }
    }
}

// May be called repeatedly: a failed write abandons the file, and the destructor then finds
// nothing left to do.
void AtomicFile::abandon() noexcept {
    fd_.reset();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

int remove_abandoned_files(const std::string& directory, std::string_view prefix) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return 0;
    }
    int removed = 0;
    const std::string start = "." + std::string(prefix);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(start) || !name.ends_with(hidden_suffix)) {
            continue;
        }
        const std::string path = directory + "/" + std::string(name);
        // The lock taken through this descriptor lasts until the end of the pass, beyond the
        // unlink. A writer waiting for it in open_temporary then sees a link count of 0 and makes
        // another file.
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.open()) {
            continue;
        }
        const int fd = file.get();
        struct stat status {};
        struct stat named {};
        // A writer still at work holds its lock; only a plain file of this user's is removed,
        // and only while the name still leads to the file locked here.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == status.st_ino && named.st_dev == status.st_dev &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

}  // namespace platform
