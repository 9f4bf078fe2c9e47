#pragma once

#include <string>

namespace platform {

// Keeps a second copy of a program out of the working directory while this one runs, so that
// the two cannot save over each other's work. The lock is an open file description lock on a
// lock file of its own (the data file may be missing or read-only, and every save replaces it
// by a new file, which would drop a lock held on the old one): it ends with the process however
// that ends (SIGKILL included), the file left behind blocks nobody, and it works on network file
// systems that support locks. Where the lock file cannot be made or opened for writing (a read-only
// or full disk, a folder that may not be written) the program runs without it, as it cannot save
// there either; so it does on a file system without locks.
class ProgramLock {
public:
    // Run-time error 32 naming the working directory when another copy holds the lock; run-time
    // error 5 when something else than a plain file stands in the lock file's place.
    explicit ProgramLock(const std::string& file_name);
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace platform
