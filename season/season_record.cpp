#include "season/season_record.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <iostream>
#include <optional>

#include "files/descriptor.h"
#include "files/files.h"
#include "files/links.h"
#include "files/text_file.h"
#include "runtime/run_time_error.h"
#include "season/names.h"

namespace season {

namespace {

// Far above the 66 names of the longest season.
constexpr std::size_t longest_record = std::size_t{64} * 1024;

bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// The record's text; none when there is none. One that is there but is no regular file or
// cannot be read is run-time error 5, as a data file.
std::optional<std::string> read_record_text(const std::string& path) {
    const platform::Descriptor file(
        platform::open_followed(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 && errno == ENOENT) {
        return std::nullopt;
    }
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        platform::fail(platform::error_number::access_denied, path);
    }
    return platform::read_up_to(file.get(), longest_record + 1, path);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(normal_form(line));
        start = end + 1;
    }
    return lines;
}

std::string shown(const std::string& name) { return "\"" + inert(name) + "\""; }

[[noreturn]] void other_season(const std::string& data_file, const std::string& season_file,
                               std::size_t place, const std::vector<std::string>& recorded,
                               const std::vector<std::string>& names, bool appended) {
    const std::string record = record_file_name(data_file);
    const std::string stored = place < recorded.size() ? shown(recorded[place]) : "kein Name";
    const std::string now = place < names.size() ? shown(names[place]) : "kein Name";
    std::cerr << data_file << " gehört zu einer anderen Saison: an Stelle " << place + 1
              << " steht in " << record << ' ' << stored << ", in " << season_file << ' ' << now
              << ". Für eine neue Saison " << data_file << " und " << record
              << " der letzten umbenennen oder löschen"
              << (appended ? "; wer mitten in der Saison hinzukommt, gehört ans Ende der Liste"
                           : "")
              << ".\n";
    platform::fail(platform::error_number::other_season, data_file);
}

}  // namespace

std::string record_file_name(const std::string& data_file) { return data_file + ".saison"; }

std::size_t records_of_season(const std::string& data_file, const std::string& season_file,
                              const std::vector<std::string>& names, bool appended) {
    const std::optional<std::string> text = read_record_text(record_file_name(data_file));
    if (!text || !exists(data_file)) {
        return names.size();
    }
    const std::vector<std::string> recorded = lines_of(*text);
    for (std::size_t place = 0; place < recorded.size() || place < names.size(); ++place) {
        if (place >= recorded.size()) {
            if (appended) {
                return recorded.size();
            }
            other_season(data_file, season_file, place, recorded, names, appended);
        }
        if (place >= names.size() || recorded[place] != names[place]) {
            other_season(data_file, season_file, place, recorded, names, appended);
        }
    }
    return names.size();
}

void write_record(const std::string& data_file, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name + '\n';
    }
    platform::replace_file(record_file_name(data_file), text);
}

}  // namespace season
