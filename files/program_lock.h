#pragma once

#include <string>

#include "files/descriptor.h"

namespace platform {

// Keeps a second copy of a program out of the working directory while this one runs, so that
// the two cannot save over each other's work, whoever started either. The lock is a flock(2) on a
// lock file of its own (the data file may be missing or read-only, and every save replaces it by a
// new file, which would drop a lock held on the old one), taken through a descriptor that may be
// read-only: so every user who may read the directory takes it, also when another user made the
// file. It ends with the process however that ends (SIGKILL included), and the file left behind
// blocks nobody. Where the lock file can neither be opened nor made (a read-only or full disk, a
// folder that may not be written, a lock file that may not be read) the program runs without it;
// so it does on a file system without locks, and on NFS for a user who may not write the file.
class ProgramLock {
public:
    // Run-time error 32 naming the working directory when another copy holds the lock; run-time
    // error 5 when something else than a plain file (a link, a directory, a FIFO) stands in the
    // lock file's place.
    explicit ProgramLock(const std::string& file_name);
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

private:
    Descriptor lock_;  // none while the program runs without the lock
};

}  // namespace platform
