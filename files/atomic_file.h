#pragma once

#include <list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/descriptor.h"

// Files written whole or not at all: the bytes go into a temporary file beside the final name,
// made by this process alone under a name no one can foresee, and only a flushed, complete file
// is renamed into place. A failure, or a writer that ends before the rename, never leaves a
// partial file under the final name.
namespace platform {

// A file that could not be written; the temporary file is gone. The cause is a failed system call
// (errno_value) or the run-time error number that says why (a path that is no plain file, a
// chain of links that never ends, no free temporary name), or both; number 0 when the run-time
// error follows from errno_value alone, errno_value 0 when there is no system error to name.
class WriteError : public std::runtime_error {
public:
    WriteError(int errno_value, int number);
    int errno_value() const { return errno_value_; }
    int number() const { return number_; }

private:
    int errno_value_;
    int number_;
};

// The temporary file is hidden beside the final one as .NAME.xxxxxx.tmp, so that what copies a
// folder's files (cp DIR/*, rsync --exclude='.*') never takes a file being written, nor one
// left by a writer that was killed; a later writer of the same name removes those.
class AtomicFile {
public:
    // A file that replaces path when committed. A symbolic link stays a link and its target is
    // replaced; the new file keeps the old one's permission bits, and its owner and group where
    // the process may set them. Only a plain file that may be written is replaced. Temporary
    // files of path's name that an earlier writer of this user left are removed first.
    static AtomicFile replacing(const std::string& path);

    // A new file in directory, named only when committed (commit_new); hidden while written.
    static AtomicFile in_directory(const std::string& directory, const std::string& stem);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // A file neither committed nor abandoned is abandoned.
    ~AtomicFile();

    void write(std::string_view bytes);

    // Flushes the file to the disk and renames it over the file it replaces.
    void commit();

    // The two halves of commit for a file of a SyncRound: flushed to the disk, still held (and
    // locked, so that no other writer takes it for abandoned); then renamed over the file it
    // replaces, without the sync of the directory, which the round makes once for all its
    // files.
    void flush();
    void rename_into_place();
    const std::string& target() const { return target_; }
    const std::string& directory() const { return directory_; }

    // Flushes the file and gives it the name directory/stem + extension, or stem-2, stem-3, ...
    // + extension when that is taken: an existing file is never replaced. The path chosen.
    std::string commit_new(const std::string& stem, const std::string& extension);

    // Removes the temporary file; nothing else changes.
    void abandon() noexcept;

    const std::string& temporary_path() const { return temporary_; }

private:
    AtomicFile() = default;
    void open_temporary(const std::string& directory, const std::string& name);
    void flush_and_close();

    Descriptor fd_;
    std::string temporary_;
    std::string target_;     // replacing: the file replaced
    std::string directory_;  // where the file lies
};

// The files a command writes, replaced with one round of syncs: each file is written and flushed
// to the disk as it comes, still under its temporary name; commit() then renames them all, in the
// order they came, and syncs each directory they lie in once. A crash leaves each file old or
// new, never half, as when they are committed one by one. While a round is there, replace_file
// (files/files.h) writes into it; a file written twice within it is replaced once, by its last
// bytes.
class SyncRound {
public:
    SyncRound();
    // A round not committed is abandoned: its temporary files are removed, nothing is replaced.
    ~SyncRound();
    SyncRound(const SyncRound&) = delete;
    SyncRound& operator=(const SyncRound&) = delete;

    // The round replace_file writes into, none outside one.
    static SyncRound* current();

    // Takes a flushed file, to be renamed at commit.
    void add(AtomicFile file);
    // Renames every file taken, then syncs their directories, each once. A failed rename is a
    // WriteError, its file failed(); the files before it are in place, those after abandoned.
    void commit();
    const std::string& failed() const { return failed_; }

private:
    std::list<AtomicFile> files_;
    std::string failed_;
    SyncRound* outer_;
};

// Removes temporary files of hidden writers (.PREFIX….tmp in directory, owned by this user) that
// no running writer holds: the leftovers of a writer killed before it finished. The number
// removed.
int remove_abandoned_files(const std::string& directory, std::string_view prefix);

}  // namespace platform
