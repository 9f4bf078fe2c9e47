/*
 * Turns a failure into a RunTimeError that carries a number, a file name and perhaps an
 * explanation, and turns that error into text for the user. The fail functions all end in a throw,
 * with errno values first mapped to the program's own numbers. At the start of the program
 * run_before_terminal catches the error, prints it and returns its number.
 */
#include "runtime/run_time_error.h"

#include <cerrno>
#include <iostream>
#include <iterator>
#include <utility>

#include "runtime/one_based.h"

namespace platform {

namespace {

// What an error number means, in the user's language (UTF-8).
const char* error_description(int number) {
    for (const RunTimeErrorKind& kind : run_time_errors) {
        if (kind.number == number) {
            return kind.text;
        }
    }
    // Only the text falls back, the number is kept: an unlisted 7 is reported as "Laufzeitfehler
    // 7: Interner Fehler".
    return std::end(run_time_errors)[-1].text;
}

// The error number for a failed system call on a file (errno value).
int error_number_for(int errno_value, bool writing) {
    switch (errno_value) {
        case ENOENT:
            // A file being written need not exist: what is missing is a directory on its way.
            return writing ? error_number::path_not_found : error_number::file_not_found;
        case ENOTDIR:
            return error_number::path_not_found;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return error_number::access_denied;
        default:
            // The direction decides for the rest: EIO gives 100 on reading and 101 on writing.
            return writing ? error_number::write_failed : error_number::file_too_short;
    }
}

}  // namespace

RunTimeError::RunTimeError(int number, std::string file, std::string explanation)
    : std::runtime_error(error_description(number)),
      number_(number),
      file_(std::move(file)),
      explanation_(std::move(explanation)) {}

std::string RunTimeError::report() const {
    std::string line = "Laufzeitfehler " + std::to_string(number_) + ": " + what();
    if (!file_.empty()) {
        line += " (" + file_ + ")";
    }
    return line;
}

std::string RunTimeError::lines() const {
    return (explanation_.empty() ? "" : explanation_ + "\n") + report() + "\n";
}

int run_before_terminal(const std::function<void()>& step) {
    try {
        // Only a RunTimeError is caught here; other exceptions pass on to the caller.
        step();
    } catch (const RunTimeError& error) {
        std::cerr << error.lines() << std::flush;
        return error.number();
    }
    return 0;
}

void fail(int number, const std::string& file) { throw RunTimeError(number, file); }

void fail_explained(int number, const std::string& file, const std::string& explanation) {
    throw RunTimeError(number, file, explanation);
}

void index_outside_table(const char* table, std::size_t index) {
    // The element takes the place of the file name, so the report ends in, say, "(scorers[46])".
    fail(error_number::internal_error, std::string(table) + "[" + std::to_string(index) + "]");
}

void fail_errno(int errno_value, bool writing, const std::string& file) {
    fail(error_number_for(errno_value, writing), file);
}

}  // namespace platform
