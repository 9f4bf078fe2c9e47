// Random keys through the whole menu loop of both programs, from a fresh working directory with
// a printer file and the web directory. Every so often the keys stop being random and the way
// back is taken: Escape, and "Zurück" in the colour settings, where Escape opens the
// highlighted slot. The main menu must come back within a few keys, and what is on disk then
// must be what the program holds. Each program runs over its built-in season and over the
// smallest and the largest pool it takes. FUZZ_KEYS sets the keys per program (a long run),
// FUZZ_SEED the seed; the figures of a run go to standard output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "printer/lpt1.h"
#include "runtime/run_time_error.h"
#include "scorertip/data.h"
#include "scorertip/pool.h"
#include "support/pool_seasons.h"
#include "support/printer_directory.h"
#include "tabletip/data.h"
#include "tabletip/pool.h"
#include "terminal/console.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t default_keys = 50000;
constexpr std::uint64_t default_seed = 20240817;
// From any screen: Escape out of a field and its screen, or out of the colour editor and then
// "Zurück"; the printer notice takes any key.
constexpr int longest_way_back = 4;

std::uint64_t from_environment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

std::optional<std::string> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string screen_dump(const platform::ScreenBuffer& screen) {
    std::string dump;
    for (int row = 1; row <= platform::screen_rows; ++row) {
        dump += screen.row_text(row) + "\n";
    }
    return dump;
}

std::string trimmed_row(const platform::ScreenBuffer& screen, int row) {
    std::string text = screen.row_text(row);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A menu is on the screen when its items stand on rows 5, 7, ... and nothing else is there.
bool menu_shown(const platform::ScreenBuffer& screen, const std::vector<std::string>& items) {
    for (int row = 1; row <= platform::screen_rows; ++row) {
        const std::size_t item = static_cast<std::size_t>(row - 5) / 2;
        const bool item_row = row >= 5 && row % 2 == 1 && item < items.size();
        if (trimmed_row(screen, row) != (item_row ? items[item] : "")) {
            return false;
        }
    }
    return true;
}

const std::vector<std::string> colour_menu = {"Normal-Farbe", "Eingabefeld", "Hervorgehoben",
                                              "Leuchtend", std::string("Zur\x81") + "ck"};

struct FuzzFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Figures {
    std::uint64_t keys = 0;
    std::uint64_t ways_back = 0;
    std::uint64_t starts = 0;
    int longest_way_back = 0;
};

// The keyboard of a fuzz run: random keys in bursts, each followed by the way back to the main
// menu. It keeps no frames, only what the last shown screen was.
class FuzzConsole final : public platform::Backend {
public:
    FuzzConsole(std::uint64_t seed, std::uint64_t keys, std::vector<std::string> main_menu,
                std::function<void()> at_main_menu)
        : random_(seed),
          budget_(keys),
          main_menu_(std::move(main_menu)),
          at_main_menu_(std::move(at_main_menu)) {
        platform::screen().reset();
        platform::install_backend(this);
        burst_left_ = next_burst();
    }
    ~FuzzConsole() override { platform::install_backend(nullptr); }
    FuzzConsole(const FuzzConsole&) = delete;
    FuzzConsole& operator=(const FuzzConsole&) = delete;

    void present(const platform::ScreenBuffer& buffer) override { shown_ = buffer; }
    bool key_available() override { return scan_code_.has_value(); }

    std::uint8_t read_byte() override {
        if (scan_code_) {
            const std::uint8_t scan = *scan_code_;
            scan_code_.reset();
            return scan;
        }
        ++figures_.keys;
        if (!going_back_ && burst_left_ == 0) {
            going_back_ = true;
            keys_back_ = 0;
        }
        if (going_back_) {
            if (menu_shown(shown_, main_menu_)) {
                going_back_ = false;
                ++figures_.ways_back;
                figures_.longest_way_back = std::max(figures_.longest_way_back, keys_back_);
                at_main_menu_();
                if (figures_.keys >= budget_) {
                    finished_ = true;
                    return 'p';
                }
                burst_left_ = next_burst();
            } else {
                if (keys_back_++ == longest_way_back) {
                    throw FuzzFailure("no way back to the main menu after " +
                                      std::to_string(figures_.keys) + " keys; screen:\n" +
                                      screen_dump(shown_));
                }
                return menu_shown(shown_, colour_menu) ? 'z' : 27;
            }
        }
        --burst_left_;
        return random_key();
    }

    bool finished() const { return finished_; }
    Figures& figures() { return figures_; }
    const platform::ScreenBuffer& shown() const { return shown_; }

private:
    std::uint64_t next_burst() {
        return std::uniform_int_distribution<std::uint64_t>(1, 300)(random_);
    }

    std::uint8_t pick(std::string_view from) {
        return static_cast<std::uint8_t>(
            from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)]);
    }

    std::uint8_t extended(std::uint8_t scan) {
        scan_code_ = scan;
        return 0;
    }

    std::uint8_t random_key() {
        const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
        auto byte_in = [this](int low, int high) {
            return static_cast<std::uint8_t>(
                std::uniform_int_distribution<int>(low, high)(random_));
        };
        if (kind < 25) {
            return byte_in('0', '9');
        }
        if (kind < 37) {
            // The hotkeys of both main menus and of the colour settings, either case.
            return pick("tsiadhfpTSIADHFPneZzL");
        }
        if (kind < 45) {
            return byte_in(32, 126);
        }
        if (kind < 49) {
            return byte_in(128, 255);
        }
        if (kind < 52) {
            return pick("\x01\x02\x07\x08\x09\x0a\x0c\x1a\x1f");
        }
        if (kind < 72) {
            return extended(pick("\x48\x50\x4b\x4d"));  // up, down, left, right
        }
        if (kind < 79) {
            return extended(pick("\x47\x4f\x49\x51\x52\x53"));  // Home End PgUp PgDn Ins Del
        }
        if (kind < 81) {
            return extended(byte_in(0, 255));
        }
        if (kind < 88) {
            return 13;
        }
        if (kind < 92) {
            return 27;
        }
        return 8;
    }

    std::mt19937_64 random_;
    std::uint64_t budget_;
    std::vector<std::string> main_menu_;
    std::function<void()> at_main_menu_;
    platform::ScreenBuffer shown_;
    std::optional<std::uint8_t> scan_code_;
    std::uint64_t burst_left_ = 0;
    bool going_back_ = false;
    int keys_back_ = 0;
    bool finished_ = false;
    Figures figures_;
};

struct Program {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> main_menu;
    // The data file and what the program holds for it; the colour file; the web page.
    std::string data_file;
    std::function<std::string()> data_held;
    // What the program holds without a data file, for the season in use.
    std::function<std::string()> default_data;
    std::string colour_file;
    std::string page;
    std::uint64_t seed_offset;
    std::string season_file;
    void (*read_season)();
    void (*build_season)();
};

std::string colours_held() {
    std::string bytes(60, '\0');
    std::memcpy(bytes.data(), toolkit::colour_slots.begin(), bytes.size());
    return bytes;
}

// First-start colours over the toolkit's defaults: slots 1, 3, 4 and 5 set, the rest as
// init_colours leaves them.
std::string first_start_colours() {
    std::string bytes;
    for (int slot = 1; slot <= 30; ++slot) {
        const char* pair = slot == 2   ? "\x0e\x00"
                           : slot == 3 ? "\x00\x07"
                           : slot == 4 ? "\x04\x00"
                           : slot == 5 ? "\x04\x07"
                                       : "\x07\x00";
        bytes.append(pair, 2);
    }
    return bytes;
}

// At the main menu everything entered has been saved: the files hold what the program holds,
// or are still absent with the program on its defaults. No save left a temporary behind.
void check_disk(const Program& program) {
    const auto data = file_bytes(program.data_file);
    if (data ? *data != program.data_held() : program.data_held() != program.default_data()) {
        throw FuzzFailure(std::string(program.data_file) + " does not hold the data entered");
    }
    const auto colours = file_bytes(program.colour_file);
    if (colours ? *colours != colours_held() : colours_held() != first_start_colours()) {
        throw FuzzFailure(program.colour_file + " does not hold the colours in use");
    }
    if (const auto page = file_bytes(program.page);
        page && (page->size() < 2 || page->substr(page->size() - 2) != "\r\n")) {
        throw FuzzFailure(program.page + " is not a whole page");
    }
    for (const char* directory : {".", "D/HTML"}) {
        for (const auto& entry : fs::directory_iterator(directory)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".") && name.ends_with(".tmp")) {
                throw FuzzFailure("left behind: " + entry.path().string());
            }
        }
    }
    // The printouts pile up in the printer file; start it afresh now and then.
    if (fs::exists("LPT1") && fs::file_size("LPT1") > (1u << 20)) {
        fs::resize_file("LPT1", 0);
    }
}

// Where the fuzz runs: in memory where there is such a file system, since every save is
// flushed to the disk and a long run saves tens of thousands of times.
fs::path fuzz_base() {
    return ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
}

Figures fuzz(const Program& program, std::uint64_t seed, std::uint64_t keys) {
    testing_support::PrinterDirectory directory("key-fuzz", fuzz_base());
    fs::create_directories("D/HTML");
    std::mt19937_64 starts(seed);
    FuzzConsole console(seed, keys, program.main_menu, [&program] { check_disk(program); });
    while (!console.finished()) {
        // Every start finds the printer switched on or not, and now and then files of any
        // bytes: goals and places up to 255, colours beyond the palette.
        if (starts() % 3 == 0) {
            fs::remove("LPT1");
        } else if (!fs::exists("LPT1")) {
            std::ofstream("LPT1", std::ios::binary);
        }
        for (const auto& [name, size] :
             {std::pair{program.data_file, program.default_data().size()},
              std::pair{program.colour_file, std::size_t{60}}}) {
            if (starts() % 8 == 0) {
                std::string bytes(size, '\0');
                for (char& byte : bytes) {
                    byte = static_cast<char>(starts());
                }
                std::ofstream(name, std::ios::binary) << bytes;
            }
        }
        ++console.figures().starts;
        try {
            program.run();
        } catch (const platform::RunTimeError& error) {
            throw FuzzFailure(error.report() + " after " + std::to_string(console.figures().keys) +
                              " keys; screen:\n" + screen_dump(console.shown()));
        }
    }
    check_disk(program);
    // The keys got as far as every save.
    for (const std::string& written : {program.data_file, program.colour_file, program.page}) {
        if (!fs::exists(written)) {
            throw FuzzFailure("the keys never got as far as writing " + written);
        }
    }
    return console.figures();
}

const Program scorer_program{
    "VINDEL01",
    [] { common::run_pool(scorertip::pool); },
    {"Tore eingeben", "Spielstand anzeigen", "Tips anzeigen", "Alles drucken", "Spielstand drucken",
     "HTML-Seiten erzeugen", "Farben einstellen", "Programm beenden"},
    scorertip::files.data,
    [] {
        std::string goals;
        for (const auto& scorer : scorertip::scorers) {
            goals += static_cast<char>(scorer.goals);
        }
        return goals;
    },
    [] { return std::string(scorertip::scorer_count, '\0'); },
    scorertip::files.colour,
    "D/HTML/tortip.htm",
    0,
    scorertip::files.season,
    scorertip::read_season_file,
    scorertip::build_season_data,
};

const Program table_program{
    "marost01",
    [] { common::run_pool(tabletip::pool); },
    {"Tabelle eingeben", "Spielstand anzeigen", "Tips anzeigen", "Alles drucken",
     "Spielstand drucken", "HTML-Seiten drucken", "Farben einstellen", "Programm beenden"},
    tabletip::files.data,
    [] { return std::string(tabletip::current_places.begin(), tabletip::current_places.end()); },
    [] { return std::string(tabletip::club_count, '\x01'); },
    tabletip::files.colour,
    "D/HTML/tabtip.htm",
    1,
    tabletip::files.season,
    tabletip::read_season_file,
    tabletip::build_season_data,
};

// A program over the built-in season (no text) or over one of the smallest or largest pool.
struct FuzzCase {
    const Program* program;
    const char* season_name;
    std::string season;
    std::size_t data_length;  // one byte per scorer or club of the season
};

// The season of a case in use while the keys run, and the built-in one again afterwards.
class CaseSeason {
public:
    explicit CaseSeason(const FuzzCase& c) : program_(*c.program) {
        if (!c.season.empty()) {
            testing_support::WorkingDirectory directory;
            testing_support::WorkingDirectory::write(program_.season_file, c.season);
            program_.read_season();
        }
    }
    // A failure to bring the built-in season back ends the test run, as it should.
    ~CaseSeason() {  // NOLINT(bugprone-exception-escape)
        testing_support::WorkingDirectory empty;
        program_.read_season();
        program_.build_season();
    }
    CaseSeason(const CaseSeason&) = delete;
    CaseSeason& operator=(const CaseSeason&) = delete;

private:
    const Program& program_;
};

class KeyFuzz : public ::testing::TestWithParam<FuzzCase> {};

TEST_P(KeyFuzz, RandomKeysNeverCrashLoseDataOrLockTheUserOutOfTheMainMenu) {
    const Program& program = *GetParam().program;
    const CaseSeason season(GetParam());
    const std::uint64_t keys = from_environment("FUZZ_KEYS", default_keys);
    const std::uint64_t seed = from_environment("FUZZ_SEED", default_seed);
    const auto start = std::chrono::steady_clock::now();
    Figures figures;
    try {
        figures = fuzz(program, seed + program.seed_offset, keys);
    } catch (const FuzzFailure& failure) {
        FAIL() << program.name << " " << GetParam().season_name << ", seed " << seed << ": "
               << failure.what();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(figures.keys, keys);
    EXPECT_LE(figures.longest_way_back, longest_way_back);
    EXPECT_EQ(program.data_held().size(), GetParam().data_length);
    std::cout << program.name << " " << GetParam().season_name << ": " << figures.keys
              << " keys in " << took.count() << " s ("
              << static_cast<std::uint64_t>(static_cast<double>(figures.keys) / took.count())
              << " keys/s), seed " << seed + program.seed_offset << ", " << figures.starts
              << " starts, " << figures.ways_back << " ways back to the main menu, longest "
              << figures.longest_way_back << " keys\n";
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, KeyFuzz,
    ::testing::Values(
        FuzzCase{&scorer_program, "BuiltInSeason", "", 45},
        FuzzCase{&scorer_program, "SmallestPool", testing_support::scorer_pool(1, 20, 1), 20},
        FuzzCase{&scorer_program, "LargestPool", testing_support::scorer_pool(20, 66, 66), 66},
        FuzzCase{&table_program, "BuiltInSeason", "", 18},
        FuzzCase{&table_program, "SmallestPool", testing_support::table_pool(1, 2), 2},
        FuzzCase{&table_program, "LargestPool", testing_support::table_pool(20, 20), 20}),
    [](const auto& test) {
        return std::string(test.param.program->name) + test.param.season_name;
    });

}  // namespace
