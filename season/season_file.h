#pragma once

#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/run_time_error.h"
#include "season/problems.h"
#include "season/season_keys.h"

namespace season {

// A season file is a few KiB; anything larger is not one.
inline constexpr std::size_t longest_season_file = std::size_t{1024} * 1024;

// The season file of that name in the working directory, or the built-in season's text when
// there is none there. A file that is no regular file or is larger than longest_season_file, and
// a file whose name differs from file_name only in case, are refused with a line naming them
// (run-time error 106).
std::string season_text(const std::string& file_name, std::string_view built_in);

// A faulty season stops the start before any screen: each problem is a line "FILE:LINE:
// message" on stderr, then the run-time error report of a faulty season file follows.
void refuse_faulty(const std::string& file_name, const Problems& problems);

// A season file refused as a whole: the line "FILE: message", then run-time error 106.
[[noreturn]] void refuse_file(const std::string& file_name, const std::string& message);

// Reads the season with read (text, problems, tippers) and refuses it when faulty. Whatever else
// goes wrong in reading (memory running out) is the run-time error of a faulty season file too, so
// that no other exception reaches the start.
template <typename Read>
auto read_season(const std::string& file_name, std::string_view built_in, Read read,
                 Tippers tippers = Tippers::required) {
    Problems problems;
    decltype(read(std::string_view{}, problems, tippers)) season;
    try {
        season = read(season_text(file_name, built_in), problems, tippers);
    } catch (const platform::RunTimeError&) {
        throw;
    } catch (const std::bad_alloc&) {
        refuse_file(file_name, "zu groß für den Arbeitsspeicher");
    } catch (const std::exception& error) {
        refuse_file(file_name, std::string("nicht lesbar (") + error.what() + ")");
    }
    refuse_faulty(file_name, problems);
    return season;
}

// The season a program's start read, or its built-in one where no start read one (as in the
// tests): that is parsed only then, so that a start does not parse a season twice.
template <typename Season>
class SeasonOfStart {
public:
    using Read = Season (*)(std::string_view text, Problems& problems, Tippers tippers);
    constexpr SeasonOfStart(const char* built_in_file, const std::string_view& built_in, Read read)
        : built_in_file_(built_in_file), built_in_(built_in), read_(read) {}

    void take(Season season) { season_ = std::move(season); }
    const Season& in_use() {
        if (!season_) {
            Problems problems;
            Season built_in = read_(built_in_, problems, Tippers::required);
            refuse_faulty(built_in_file_, problems);
            season_ = std::move(built_in);
        }
        return *season_;
    }

private:
    const char* built_in_file_;
    const std::string_view& built_in_;
    Read read_;
    std::optional<Season> season_;
};

}  // namespace season
