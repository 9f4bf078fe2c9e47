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
#include "text/cp437.h"
#include "text/utf8.h"

namespace season {

namespace {

// Far above the 66 names of the longest season.
constexpr std::size_t longest_record = std::size_t{64} * 1024;

// How many bytes the data file holds; none when there is none. One that is no regular file is
// left to the read of the data file, which refuses it.
std::optional<std::size_t> data_size(const std::string& path) {
    const platform::Descriptor file(
        platform::open_followed(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0) {
        return errno == ENOENT ? std::nullopt : std::optional<std::size_t>(0);
    }
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return 0;
    }
    return static_cast<std::size_t>(status.st_size);
}

// The record's text; none when there is none. One that is there but is no regular file or
// cannot be read is run-time error 5, as a data file.
std::optional<std::string> read_record_text(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. Both kinds are then refused by the
    // S_ISREG test.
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

// The names of a record, compared as names are (normal form, without the blanks around them).
// A byte-order mark that an editor put at its start and blank lines at its end are no names.
std::vector<std::string> lines_of(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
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
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// For two names that differ only in what does not show: where they differ, the characters
// named, as " (verschieden im 1. Zeichen: U+FEFF … in A, „R“ in B)"; "" for names that
// plainly differ.
std::string where_they_differ(const std::string& stored, const std::string& record,
                              const std::string& now, const std::string& season_file) {
    const std::u32string a = platform::utf8::code_points(stored);
    const std::u32string b = platform::utf8::code_points(now);
    const auto seen = [](const std::u32string& text) {
        std::u32string kept;
        for (const char32_t c : text) {
            if (!blank_or_invisible(c) || c == U' ') {
                kept.push_back(c);
            }
        }
        return kept;
    };
    if (seen(a) != seen(b)) {
        return "";
    }
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    const auto described = [](const std::u32string& text, std::size_t i) {
        return i < text.size() ? character_description(text[i]) : std::string("kein Zeichen");
    };
    return " (verschieden im " + std::to_string(at + 1) + ". Zeichen: " + described(a, at) +
           " in " + record + ", " + described(b, at) + " in " + season_file + ")";
}

std::string shown(const std::string& name) { return quoted_text(name); }

[[noreturn]] void other_season(const std::string& data_file, const std::string& season_file,
                               std::size_t place, const std::vector<std::string>& recorded,
                               const std::vector<std::string>& names, bool appended) {
    const std::string record = record_file_name(data_file);
    const std::string stored = place < recorded.size() ? shown(recorded[place]) : "kein Name";
    const std::string now = place < names.size() ? shown(names[place]) : "kein Name";
    const std::string differ =
        place < recorded.size() && place < names.size()
            ? where_they_differ(recorded[place], record, names[place], season_file)
            : "";
    std::cerr << data_file << " gehört zu einer anderen Saison: an Stelle " << place + 1
              << " steht in " << record << ' ' << stored << ", in " << season_file << ' ' << now
              << differ << ". Für eine neue Saison " << data_file << " und " << record
              << " der letzten umbenennen oder löschen"
              << (appended ? "; wer mitten in der Saison hinzukommt, gehört ans Ende der Liste"
                           : "")
              << ".\n";
    platform::fail(platform::error_number::other_season, data_file);
}

// A record that names fewer than the data file holds: the values beyond it belong to nobody
// known, and taking them for the season's next names (or dropping them) would cost goals.
[[noreturn]] void record_too_short(const std::string& data_file, std::size_t recorded,
                                   std::size_t stored) {
    const std::string record = record_file_name(data_file);
    std::cerr << data_file << " hält " << stored << " Werte, " << record << " nennt nur "
              << recorded << " Namen: die Namen der übrigen fehlen. " << record
              << " vervollständigen (ein Name je Zeile, in der Reihenfolge der Datendatei) oder "
                 "löschen; "
              << data_file << " bleibt, wie sie ist.\n";
    platform::fail(platform::error_number::other_season, data_file);
}

}  // namespace

std::string record_file_name(const std::string& data_file) { return data_file + ".saison"; }

std::size_t records_of_season(const std::string& data_file, const std::string& season_file,
                              const std::vector<std::string>& names, bool appended) {
    const std::optional<std::string> text = read_record_text(record_file_name(data_file));
    const std::optional<std::size_t> stored = data_size(data_file);
    if (!text || !stored) {
        return names.size();
    }
    const std::vector<std::string> recorded = lines_of(*text);
    for (std::size_t place = 0; place < recorded.size() && place < names.size(); ++place) {
        if (recorded[place] != names[place]) {
            other_season(data_file, season_file, place, recorded, names, appended);
        }
    }
    if (*stored > recorded.size()) {
        record_too_short(data_file, recorded.size(), *stored);
    }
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
