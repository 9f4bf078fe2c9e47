/*
 * Checks werkzeug::wrapped, which breaks text into lines of a given width, against a table of
 * texts and expected results.
 */
#include <gtest/gtest.h>

#include <string>

#include "werkzeug/lines.h"

namespace {

// The width counts characters, not bytes; what is printed when the case fails.
struct Case {
    const char* what;
    const char* text;
    std::size_t width;
    const char* expected;
};

// Continuation lines are indented by two more than the line they continue, and the indent counts
// towards the width: at width 10 the indented "drei vier" would take 11, so vier gets its own
// line. A word wider than the line is not cut.
TEST(ClosingLines, BreakBetweenWordsAndKeepAFileNameWhole) {
    const Case cases[] = {
        {"a line that fits stays as it is, blanks and all", "Seiten  veröffentlicht\n", 22,
         "Seiten  veröffentlicht\n"},
        {"umlauts count as one character each", "Prüfe äöü Größe\n", 15, "Prüfe äöü Größe\n"},
        {"broken between words, the rest indented", "eins zwei drei vier\n", 10,
         "eins zwei\n  drei\n  vier\n"},
        {"a long name on a line of its own, unbroken",
         "1 Bericht als PDF in /home/otto/pool/Druck: Druck-2027-01-02-180000-1.pdf\n", 30,
         "1 Bericht als PDF in\n  /home/otto/pool/Druck:\n  Druck-2027-01-02-180000-1.pdf\n"},
        {"a name wider than the line stands alone",
         "in /ein/sehr/langer/pfad/zum/tippspiel/Druck ab\n", 20,
         "in\n  /ein/sehr/langer/pfad/zum/tippspiel/Druck\n  ab\n"},
        {"an indented line keeps its indent", "  Druck-1.pdf und Druck-2.pdf\n", 16,
         "  Druck-1.pdf\n    und\n    Druck-2.pdf\n"},
        {"every line on its own, empty ones kept", "a b c\n\nd\n", 3, "a b\n  c\n\nd\n"},
        {"a last line without its newline gets one", "ab cd", 2, "ab\n  cd\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(werkzeug::wrapped(c.text, c.width), c.expected) << c.what;
    }
}

}  // namespace
