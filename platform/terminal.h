#pragma once

#include <functional>

namespace platform {

// Runs a program with the controlling terminal as its console and returns its exit status:
// 0 when the program returns, the error number after a run-time error report. The terminal is
// restored on every way out, also on SIGTERM, SIGHUP and SIGINT (exit status 128 + signal).
int run_on_terminal(const std::function<void()>& program);

}  // namespace platform
