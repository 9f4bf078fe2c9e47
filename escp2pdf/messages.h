#pragma once

#include <string>

#include "files/atomic_file.h"

// What the converter tells its user on standard error, in German.
namespace escp2pdf {

// The exit statuses, as the manual page lists them.
namespace exit_status {
inline constexpr int usage = 2;
inline constexpr int input_failed = 3;
inline constexpr int output_failed = 4;
}  // namespace exit_status

// What a failed system call means (errno value).
std::string describe_error(int errno_value);

// Why a file could not be written.
std::string describe_error(const platform::WriteError& error);

// One line "escp2pdf: text" on standard error.
void report(const std::string& text);

}  // namespace escp2pdf
