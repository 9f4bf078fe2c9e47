#include "season/season_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <optional>

#include "files/descriptor.h"
#include "files/links.h"
#include "files/text_file.h"
#include "runtime/run_time_error.h"
#include "season/names.h"

namespace season {

namespace {

// A file in the working directory whose name differs from file_name only in case.
std::optional<std::string> name_in_other_case(const std::string& file_name) {
    // A directory that cannot be listed counts as having no such name, so the caller goes on to
    // the built-in text.
    DIR* directory = ::opendir(".");
    if (directory == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(directory)) {
        if (::strcasecmp(entry->d_name, file_name.c_str()) == 0 && file_name != entry->d_name) {
            // Copied into a string, since the entry belongs to the directory stream and is not
            // valid after closedir.
            found = entry->d_name;
            break;
        }
    }
    ::closedir(directory);
    return found;
}

// The limit is spelled out in the message, so a change to longest_season_file needs a change here
// too.
std::string too_large(const std::string& file_name) {
    return "größer als 1 MiB, also keine Saisondatei; die Saisondatei (wenige KiB) unter dem "
           "Namen " +
           file_name + " hierher legen";
}

// Opens the season file for reading, never waiting (a FIFO or device in its place must not
// hold up the start), and refuses what is no regular file. No descriptor when there is no file.
std::optional<platform::Descriptor> open_season_file(const std::string& file_name) {
    platform::Descriptor fd(
        platform::open_followed(file_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.open()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        platform::fail_errno(errno, false, file_name);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        platform::fail_errno(errno, false, file_name);
    }
    if (!S_ISREG(status.st_mode)) {
        refuse_file(file_name, std::string("ist ") + platform::kind_of_file(status.st_mode) +
                                   ", keine Textdatei; die Saisondatei als gewöhnliche Datei "
                                   "hierher legen");
    }
    if (static_cast<std::size_t>(status.st_size) > longest_season_file) {
        refuse_file(file_name, too_large(file_name));
    }
    return fd;
}

}  // namespace

std::string season_text(const std::string& file_name, std::string_view built_in) {
    const std::optional<platform::Descriptor> file = open_season_file(file_name);
    if (!file) {
        if (const auto other = name_in_other_case(file_name)) {
            refuse_file(*other, "die Saisondatei muss " + file_name +
                                    " heißen (Groß- und Kleinschreibung zählen); die Datei "
                                    "umbenennen: mv " +
                                    inert(*other) + " " + file_name);
        }
        return std::string(built_in);
    }
    // At most one byte beyond the limit: a file growing while it is read is refused as well.
    std::string text = platform::read_up_to(file->get(), longest_season_file + 1, file_name);
    if (text.size() > longest_season_file) {
        refuse_file(file_name, too_large(file_name));
    }
    return text;
}

// Does nothing without problems, so it can be called after each reading. Otherwise it prints them
// all, one to a line, before the single failure.
void refuse_faulty(const std::string& file_name, const Problems& problems) {
    if (problems.empty()) {
        return;
    }
    for (const Problem& problem : problems) {
        std::cerr << file_name << ':' << problem.line << ": " << problem.message << '\n';
    }
    platform::fail(platform::error_number::season_file_faulty, file_name);
}

// Callers close their descriptor first and have no return after the call: they rely on
// platform::fail not coming back.
void refuse_file(const std::string& file_name, const std::string& message) {
    std::cerr << inert(file_name) << ": " << message << '\n';
    platform::fail(platform::error_number::season_file_faulty, inert(file_name));
}

}  // namespace season
