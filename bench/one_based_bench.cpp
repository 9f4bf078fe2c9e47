// The cost of the bounds check of the one-based tables: the points of the largest scorer pool
// (20 tippers with 20 tips among 66 scorers) computed as the program computes them, through the
// checked tables, and through plain vectors and arrays of the same layout without a check, side
// by side in one run.
//
//     build/one_based_bench [--runs 15]
//
// Prints the median time of one computation of each and their ratio.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/one_based.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t tippers = 20;
constexpr std::size_t ranks = 20;
constexpr std::size_t scorers = 66;
constexpr int rounds = 200000;

int multiplier(std::size_t rank) { return 51 - static_cast<int>(rank); }

struct Checked {
    platform::OneBased<platform::OneBased<std::uint8_t, ranks, "tip_lists">> tip_lists{"tip_lists",
                                                                                       tippers};
    platform::OneBased<std::uint8_t> goals{"goals", scorers};
    platform::OneBased<std::int32_t> points{"tipper_points", tippers};

    void compute() {
        for (std::size_t t = 1; t <= tippers; ++t) {
            std::int32_t total = 0;
            for (std::size_t r = 1; r <= ranks; ++r) {
                total += goals[tip_lists[t][r]] * multiplier(r);
            }
            points[t] = total;
        }
    }
    std::int32_t leader() const { return *std::max_element(points.begin(), points.end()); }
};

struct Unchecked {
    std::vector<std::array<std::uint8_t, ranks>> tip_lists =
        std::vector<std::array<std::uint8_t, ranks>>(tippers);
    std::vector<std::uint8_t> goals = std::vector<std::uint8_t>(scorers);
    std::vector<std::int32_t> points = std::vector<std::int32_t>(tippers);

    void compute() {
        for (std::size_t t = 1; t <= tippers; ++t) {
            std::int32_t total = 0;
            for (std::size_t r = 1; r <= ranks; ++r) {
                total += goals[tip_lists[t - 1][r - 1] - 1] * multiplier(r);
            }
            points[t - 1] = total;
        }
    }
    std::int32_t leader() const { return *std::max_element(points.begin(), points.end()); }
};

// Nanoseconds per computation over `rounds` of them, the goals changing in between as entered.
template <typename Tables>
double measure(Tables& tables, std::int64_t& sink) {
    const auto started = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        tables.compute();
        sink += tables.leader();
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - started).count() / rounds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    if (argc == 3 && std::string(argv[1]) == "--runs") {
        runs = std::atoi(argv[2]);
    }
    Checked checked;
    Unchecked unchecked;
    for (std::size_t t = 1; t <= tippers; ++t) {
        for (std::size_t r = 1; r <= ranks; ++r) {
            const auto scorer = static_cast<std::uint8_t>((t * 7 + r * 3) % scorers + 1);
            checked.tip_lists[t][r] = scorer;
            unchecked.tip_lists[t - 1][r - 1] = scorer;
        }
    }
    for (std::size_t s = 1; s <= scorers; ++s) {
        checked.goals[s] = static_cast<std::uint8_t>(s % 13);
        unchecked.goals[s - 1] = static_cast<std::uint8_t>(s % 13);
    }
    std::int64_t sink = 0;
    std::vector<double> checked_ns;
    std::vector<double> unchecked_ns;
    // Alternating, so that the machine's load weighs on both alike.
    for (int run = 0; run < runs; ++run) {
        checked_ns.push_back(measure(checked, sink));
        unchecked_ns.push_back(measure(unchecked, sink));
    }
    const double with = median(checked_ns);
    const double without = median(unchecked_ns);
    std::cout << std::fixed << std::setprecision(1) << "points of 20 tippers x 20 tips, ns each\n"
              << "checked tables   " << std::setw(8) << with << "\n"
              << "unchecked        " << std::setw(8) << without << "\n"
              << "ratio            " << std::setw(8) << std::setprecision(3) << with / without
              << "\n(checksum " << sink << ")\n";
    return 0;
}
