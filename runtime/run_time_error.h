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
inline constexpr int history_of_other_season = 111;
inline constexpr int printer_failed = 160;
inline constexpr int no_terminal = 162;
inline constexpr int internal_error = 255;
}  // namespace error_number

// A run-time error as the report and the README name it: its number, the text of the report
// (UTF-8), and the typical cause, for whoever reads the code.
struct RunTimeErrorKind {
    int number;
    const char* text;
    const char* cause;
};

// Every run-time error, by number; the last row is the error of any number not listed.
inline constexpr RunTimeErrorKind run_time_errors[] = {
    {error_number::file_not_found, "Datei nicht gefunden", "a file that should exist does not"},
    {error_number::path_not_found, "Verzeichnis nicht gefunden",
     "the folder a file is written into is missing"},
    {error_number::access_denied, "Zugriff verweigert",
     "no permission, or a link or other kind of file in a file's place"},
    {error_number::already_running, "Das Programm läuft in diesem Verzeichnis schon",
     "a second copy in the directory of a running one"},
    {error_number::file_too_short, "Datei kürzer als ihre Datensätze",
     "a data or colour file shorter than its records"},
    {error_number::write_failed, "Schreibfehler (Datenträger voll oder E/A-Fehler)",
     "disk full, I/O error"},
    {error_number::season_file_faulty, "Saisondatei fehlerhaft",
     "problems in the season file, each named on a line before"},
    {error_number::other_season, "Datendatei gehört zu einer anderen Saison",
     "the data file's record names other scorers or clubs than the season"},
    {error_number::history_failed, "Verlaufsdatei nicht les- oder schreibbar",
     "the history cannot be opened or written, or SQLite is missing"},
    {error_number::history_of_other_season, "Verlauf gehört zu einer anderen Saison",
     "the history's snapshots belong to a season closed without tippspiel neue-saison"},
    {error_number::printer_failed, "Drucker während des Drucks ausgefallen",
     "the printer went away in the middle of a report"},
    {error_number::no_terminal, "Kein Terminal",
     "no terminal, or one that cannot place the cursor"},
    {error_number::internal_error, "Interner Fehler",
     "a fault of the program itself, such as an index outside a table"},
};

// An input/output failure the programs do not handle: it ends the program with a run-time
// error report. Thrown by the file and printer layer, caught only where the program starts.
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, std::string file, std::string explanation = {});
    int number() const { return number_; }
    const std::string& file() const { return file_; }
    // The one line of the report (UTF-8).
    std::string report() const;
    // A line that goes before the report, saying what differs and what to do; often empty.
    const std::string& explanation() const { return explanation_; }
    // The explanation (when there is one) and the report, each a line ending in a newline.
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
