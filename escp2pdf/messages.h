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

// One line "escp2pdf: text" on standard error, and a "meldung" line in the job lines.
void report(const std::string& text);

// The job lines, for the program that started the spooler: one line per event, its kind and
// its fields separated by tabs, a tab, a line end and a backslash in a field written \t, \n
// and \\. From now on to this descriptor (closed on exec), which stays open.
void report_jobs_to(int fd);

// A PDF written: "PATH geschrieben" and the job line "pdf PATH".
void report_pdf(const std::string& pdf);

// A PDF taken by the print queue (empty: the system's default), with lp's answer.
void report_handed_over(const std::string& pdf, const std::string& queue,
                        const std::string& answer);

// A PDF not printed, and why.
void report_not_printed(const std::string& pdf, const std::string& why);

}  // namespace escp2pdf
