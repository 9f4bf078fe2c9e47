#include "terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SizeNotice, FitsTheWindowBrokenBetweenWords) {
    const struct {
        int columns, rows;
        std::vector<std::string> lines;
    } cases[] = {
        {79, 24, {"Bitte das Fenster auf mindestens 80 × 25 Zeichen vergrößern."}},
        {60, 1, {"Bitte das Fenster auf mindestens 80 × 25 Zeichen vergrößern."}},
        {59, 2, {"Bitte das Fenster auf mindestens 80 × 25 Zeichen", "vergrößern."}},
        {20, 4, {"Bitte das Fenster", "auf mindestens 80 ×", "25 Zeichen", "vergrößern."}},
        {11, 7, {"Bitte das", "Fenster auf", "mindestens", "80 × 25", "Zeichen", "vergrößern."}},
        // Too few rows or columns for the sentence: the shorter notices.
        {59, 1, {"Fenster zu klein: mindestens 80 × 25"}},
        {10, 24, {"Fenster zu", "klein:", "mindestens", "80 × 25"}},
        {10, 3, {"80 × 25"}},
        {2, 3, {"80", "×", "25"}},
        // Nothing fits.
        {1, 25, {}},
        {80, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::size_notice(c.columns, c.rows), c.lines)
            << c.columns << " x " << c.rows;
    }
}

}  // namespace
