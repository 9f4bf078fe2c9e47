#include "terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SizeNotice, FitsTheWindowBrokenBetweenWords) {
    const std::string sentence = "Bitte das Fenster auf mindestens 80 × 25 Zeichen vergrößern.";
    const struct {
        int columns, rows;
        std::vector<std::string> lines;
    } cases[] = {
        // The sentence, the size found and how to change it.
        {80,
         24,
         {sentence, "", "Das Fenster hat 80 × 24 Zeichen.",
          "Das Fenster größer ziehen oder maximieren, oder die Schrift verkleinern (oft mit",
          "Strg und Minus)."}},
        {30,
         10,
         {"Bitte das Fenster auf", "mindestens 80 × 25 Zeichen", "vergrößern.", "",
          "Das Fenster hat 30 × 10", "Zeichen.", "Das Fenster größer ziehen oder",
          "maximieren, oder die Schrift", "verkleinern (oft mit Strg und", "Minus)."}},
        // Rows for less: the size without how to change it, then the sentence alone.
        {60, 4, {sentence, "", "Das Fenster hat 60 × 4 Zeichen."}},
        {20,
         12,
         {"Bitte das Fenster", "auf mindestens 80 ×", "25 Zeichen", "vergrößern.", "",
          "Das Fenster hat 20 ×", "12 Zeichen."}},
        {60, 2, {sentence}},
        {59, 2, {"Bitte das Fenster auf mindestens 80 × 25 Zeichen", "vergrößern."}},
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
