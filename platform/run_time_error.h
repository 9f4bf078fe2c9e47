#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// The error numbers of the run-time error report; each is also the exit status.
namespace error_number {
inline constexpr int file_not_found = 2;
inline constexpr int path_not_found = 3;
inline constexpr int access_denied = 5;
inline constexpr int already_running = 32;
inline constexpr int file_too_short = 100;
inline constexpr int write_failed = 101;
inline constexpr int season_file_faulty = 106;
inline constexpr int other_season = 107;
inline constexpr int history_failed = 110;
inline constexpr int printer_failed = 160;
inline constexpr int no_terminal = 162;
inline constexpr int internal_error = 255;
}  // namespace error_number

// An input/output failure the programs do not handle: it ends the program with a run-time
// error report. Thrown by the file and printer layer, caught only where the program starts.
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, std::string file, std::string explanation = {});
    int number() const { return number_; }
    const std::string& file() const { return file_; }
    // What the organiser is to do about it, one line shown before the report; empty for none.
    const std::string& explanation() const { return explanation_; }
    // The one line of the report (UTF-8).
    std::string report() const;
    // The explanation, if any, and the report, each ending in a newline.
    std::string lines() const;

private:
    int number_;
    std::string file_;
    std::string explanation_;
};

// Runs a step of the start before the terminal is taken over: a run-time error there is reported
// on stderr and its number returned, 0 when the step went through.
int run_before_terminal(const std::function<void()>& step);

[[noreturn]] void fail(int number, const std::string& file);
// The same with a line that says what happened and what to do.
[[noreturn]] void fail_explained(int number, const std::string& file,
                                 const std::string& explanation);
[[noreturn]] void fail_errno(int errno_value, bool writing, const std::string& file);

}  // namespace platform
