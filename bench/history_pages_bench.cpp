// "HTML-Seiten erzeugen" in VINDEL01's largest pool (20 tippers, 66 scorers) over a history made
// beforehand, for bench/history_bench.py, which makes the histories and runs this program of two
// builds side by side.
//
//     build/history_pages_bench prepare DIR
//     build/history_pages_bench pages DIR LABEL RUNS
//
// "prepare" makes the pool in DIR with its first snapshot, "1. Spieltag". "pages" writes the
// pages RUNS times under LABEL, the label of the history's last snapshot, which each run
// corrects, so that the history keeps its size.
//
// It prints the median milliseconds of the N commands and the peak resident memory of the
// process before the first command and at the end, in KiB, as "median_ms before_kib peak_kib".
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/pool_seasons.h"
#include "support/scripted_console.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The process's peak resident memory (VmHWM: that of this program alone, unlike ru_maxrss,
// which may keep the peak of the process that started it).
long peak_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

void enter_goals(int matchday) {
    for (std::size_t s = 1; s <= scorertip::scorer_count; ++s) {
        scorertip::scorers[s].goals =
            static_cast<std::uint8_t>((s * 7 + static_cast<std::size_t>(matchday) * s) % 5 +
                                      static_cast<std::size_t>(matchday) / 3);
    }
}

void write_pages(testing_support::ScriptedConsole& console, const std::string& label) {
    toolkit::key_char = '\r';
    toolkit::key_code = '\r';
    console.type(label + "\r");
    scorertip::write_web_page();
}

int run(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    if (mode != "prepare" && !(mode == "pages" && argc == 5)) {
        std::cerr << "usage: history_pages_bench prepare DIR | pages DIR LABEL RUNS\n";
        return 2;
    }
    fs::current_path(argv[2]);
    if (mode == "prepare") {
        fs::create_directories("D/HTML");
        testing_support::WorkingDirectory::write(scorertip::files.season,
                                                 testing_support::scorer_pool(20, 66, 66));
    }
    scorertip::read_season_file();
    scorertip::build_season_data();
    testing_support::ScriptedConsole console;
    if (mode == "prepare") {
        enter_goals(1);
        write_pages(console, "1. Spieltag");
        return 0;
    }
    const std::string label = argv[3];
    const int runs = std::max(1, std::atoi(argv[4]));
    enter_goals(std::atoi(label.c_str()));
    const long before = peak_kib();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto started = Clock::now();
        write_pages(console, label);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    std::sort(times.begin(), times.end());
    std::cout << times[times.size() / 2] << " " << before << " " << peak_kib() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "history_pages_bench: " << error.what() << "\n";
        return 1;
    }
}
