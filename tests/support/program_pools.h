#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/scripted_console.h"
#include "toolkit/screen.h"

namespace testing_support {

// A pool of one of the two programs, for the tests that are the same for both
// (tests/pool_sizes_test.cpp); each program's pool sizes test instantiates them with its pools.
struct ProgramPool {
    std::string name;  // of the test: letters and digits
    // The pool's season, in use as long as the object lives.
    std::function<std::shared_ptr<void>()> use;
    // The goals or the current table the screens show.
    std::function<void()> arrange;
    // The counts of the season as built (tippers, then scorers or clubs, ...), as expected.
    std::function<std::vector<std::size_t>()> counts;
    std::vector<std::size_t> expected_counts;
    // The data file: one byte per scorer or club.
    std::string data_file;
    std::size_t data_length;
    void (*save)();
    void (*load)();
    std::function<int()> last_value;  // the last scorer's goals or the last club's place
    int without_file;                 // that value when there is no data file
    void (*show_standings)();
    std::vector<std::string> standings;  // rows 2 on
};

inline void PrintTo(const ProgramPool& pool, std::ostream* out) { *out << pool.name; }

class PoolSizes : public ::testing::TestWithParam<ProgramPool> {
protected:
    // Colours that tell the two slots apart, background included.
    static std::uint8_t normal() { return attribute(2, 1); }     // slot 1
    static std::uint8_t emphasis() { return attribute(14, 4); }  // slot 4

    void SetUp() override {
        toolkit::init_colours();
        toolkit::define_colour(toolkit::slot::normal, 1, 2);
        toolkit::define_colour(toolkit::slot::emphasis, 4, 14);
        // As the main menu leaves it.
        toolkit::use_colour(toolkit::slot::normal);
        GetParam().arrange();
    }

    ScriptedConsole console_;
    std::shared_ptr<void> season_ = GetParam().use();
};

}  // namespace testing_support
