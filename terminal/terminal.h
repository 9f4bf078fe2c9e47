#pragma once

#include <functional>
#include <string>

namespace platform {

// Runs a program with the controlling terminal as its console and returns its exit status:
// 0 when the program returns, the error number after a run-time error report. The terminal is
// restored on every way out, also on SIGTERM, SIGHUP and SIGINT (exit status 128 + signal).
// The program holds the lock file (ProgramLock) while it runs; a second copy in the same
// directory is refused with run-time error 32 before the terminal is touched.
int run_on_terminal(const std::string& lock_file_name, const std::function<void()>& program);

}  // namespace platform
