// Time and size of "HTML-Seiten erzeugen" with the tippers' view: the classic page, the snapshot
// and the phone page, chat text and spreadsheet, for the built-in seasons and the largest pools,
// each with a history of 38 snapshots.
//
//     build/phone_pages_bench [--runs 20]
//
// Each pool gets 37 matchdays in a fresh directory under /tmp; then the 38th is written `runs`
// times (the same label, so the history keeps 38 snapshots). Prints the medians side by side:
// the whole command, the part after the classic page (snapshot and the three files), and the
// classic page alone as their difference, with the size of every file written.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/phone_view.h"
#include "support/pool_seasons.h"
#include "support/scripted_console.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/phone_view.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int matchdays = 38;

struct Pool {
    std::string name;
    std::string season_file;
    std::string season;  // empty: the built-in one
    std::function<void()> read_and_build;
    std::function<void(int)> enter_matchday;
    void (*command)();
    void (*phone_view)(const std::string&);
    std::vector<std::string> files;
};

void choose_with_enter() {
    toolkit::key_char = '\r';
    toolkit::key_code = '\r';
}

std::string label(int matchday) { return std::to_string(matchday) + ". Spieltag"; }

// The date field holds 20 characters, as typed and padded.
std::string typed(int matchday) {
    std::string date = label(matchday);
    date.resize(20, ' ');
    return date;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void scorer_matchday(int matchday) {
    for (std::size_t s = 1; s <= scorertip::scorer_count; ++s) {
        scorertip::scorers[s].goals =
            static_cast<std::uint8_t>((s * 7 + static_cast<std::size_t>(matchday) * s) % 5 +
                                      static_cast<std::size_t>(matchday) / 3);
    }
}

void table_matchday(int matchday) {
    const std::size_t n = tabletip::club_count;
    for (std::size_t k = 1; k <= n; ++k) {
        tabletip::current_places[k] =
            static_cast<std::uint8_t>((k - 1 + static_cast<std::size_t>(matchday) * 5) % n + 1);
    }
}

}  // namespace

namespace {

int run_bench(int argc, char** argv) {
    int runs = 20;
    if (argc == 3 && std::string(argv[1]) == "--runs") {
        runs = std::max(1, std::atoi(argv[2]));
    }
    const std::vector<std::string> scorer_files = {"D/HTML/tortip.htm", "D/HTML/tortip.html",
                                                   "D/HTML/tortip.txt", "D/HTML/tortip-verlauf.csv",
                                                   "VINDEL01.sqlite"};
    const std::vector<std::string> table_files = {"D/HTML/tabtip.htm", "D/HTML/tabtip.html",
                                                  "D/HTML/tabtip.txt", "D/HTML/tabtip-verlauf.csv",
                                                  "marost01.sqlite"};
    const auto scorer_read = [] {
        scorertip::read_season_file();
        scorertip::build_season_data();
    };
    const auto table_read = [] {
        tabletip::read_season_file();
        tabletip::build_season_data();
    };
    const std::vector<Pool> pools = {
        {"VINDEL01 built in (11 tippers, 45 scorers)", scorertip::files.season, "", scorer_read,
         scorer_matchday, scorertip::write_web_page, scorertip::write_phone_view, scorer_files},
        {"VINDEL01 largest (20 tippers, 66 scorers)", scorertip::files.season,
         testing_support::scorer_pool(20, 66, 66), scorer_read, scorer_matchday,
         scorertip::write_web_page, scorertip::write_phone_view, scorer_files},
        {"marost01 built in (13 tippers, 18 clubs)", tabletip::files.season, "", table_read,
         table_matchday, tabletip::write_web_page, tabletip::write_phone_view, table_files},
        {"marost01 largest (20 tippers, 20 clubs)", tabletip::files.season,
         testing_support::table_pool(20, 20), table_read, table_matchday, tabletip::write_web_page,
         tabletip::write_phone_view, table_files},
    };

    std::cout << "Medians of " << runs << " runs, " << matchdays
              << " snapshots in the history, milliseconds:\n\n";
    std::cout << std::left << std::setw(44) << "pool" << std::right << std::setw(10) << "whole"
              << std::setw(12) << "classic" << std::setw(14) << "after it" << std::setw(10)
              << "ratio"
              << "\n";
    std::vector<std::string> size_lines;
    for (const Pool& pool : pools) {
        const testing_support::WorkingDirectory directory("phone-bench");
        fs::create_directories("D/HTML");
        if (!pool.season.empty()) {
            testing_support::WorkingDirectory::write(pool.season_file, pool.season);
        }
        pool.read_and_build();
        testing_support::ScriptedConsole console;
        for (int matchday = 1; matchday < matchdays; ++matchday) {
            pool.enter_matchday(matchday);
            choose_with_enter();
            console.type(label(matchday) + "\r");
            pool.command();
        }
        pool.enter_matchday(matchdays);
        std::vector<double> whole;
        std::vector<double> after;
        for (int run = 0; run < runs; ++run) {
            choose_with_enter();
            console.type(label(matchdays) + "\r");
            const auto started = Clock::now();
            pool.command();
            whole.push_back(milliseconds(Clock::now() - started));
            // The same again without the classic page: the snapshot and the three files.
            const auto view_started = Clock::now();
            pool.phone_view(typed(matchdays));
            after.push_back(milliseconds(Clock::now() - view_started));
        }
        const double whole_ms = median(whole);
        const double after_ms = median(after);
        std::cout << std::left << std::setw(44) << pool.name << std::right << std::fixed
                  << std::setprecision(2) << std::setw(10) << whole_ms << std::setw(12)
                  << whole_ms - after_ms << std::setw(14) << after_ms << std::setw(10)
                  << whole_ms / std::max(whole_ms - after_ms, 0.001) << "\n";
        std::string sizes = pool.name + ":";
        for (const std::string& file : pool.files) {
            sizes += " " + fs::path(file).filename().string() + " " +
                     std::to_string(fs::file_size(file)) + " B";
        }
        size_lines.push_back(sizes);
        // The built-in season again for the next pool.
        fs::remove(pool.season_file);
        pool.read_and_build();
    }
    std::cout << "\n(ratio: the whole command against the classic page alone)\n\nSizes:\n";
    for (const std::string& line : size_lines) {
        std::cout << line << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run_bench(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "phone_pages_bench: " << error.what() << "\n";
        return 1;
    }
}
