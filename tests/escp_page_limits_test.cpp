#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escp/interpreter.h"

// Finished pages handed over while the stream goes on, and the limits on a page and a job.
namespace {

using namespace std::string_literals;
using escp::Interpreter;
using escp::Page;
using escp::PaperSize;

std::size_t marks_of(const Page& page) {
    std::size_t marks = page.fills.size();
    for (const escp::TextRun& run : page.runs) {
        marks += run.text.size();  // ASCII here: a byte a character
    }
    return marks;
}

TEST(EscpPageLimits, FinishedPagesAreHandedOverOnceTheJobHasMarks) {
    Interpreter interpreter(PaperSize::a4);
    // Blank pages wait: a job that never marks the paper gives no page at all.
    interpreter.feed("\f\f");
    EXPECT_TRUE(interpreter.take_pages().empty());
    interpreter.feed("Eins\f");
    const std::vector<Page> first = interpreter.take_pages();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(first[0].runs.empty());
    EXPECT_TRUE(first[1].runs.empty());
    ASSERT_EQ(first[2].runs.size(), 1u);
    EXPECT_EQ(first[2].runs[0].text, "Eins");
    // The page in progress stays until it ends; the rest comes with the end of the job.
    interpreter.feed("Zwei");
    EXPECT_TRUE(interpreter.take_pages().empty());
    const escp::Document rest = interpreter.finish_job();
    ASSERT_EQ(rest.pages.size(), 1u);
    EXPECT_EQ(rest.pages[0].runs[0].text, "Zwei");
    EXPECT_TRUE(interpreter.take_warnings().empty());

    Interpreter blank(PaperSize::a4);
    blank.feed("\f\f\f");
    EXPECT_TRUE(blank.finish_job().pages.empty());
}

TEST(EscpPageLimits, APageStopsAtItsMarksAndAJobAtItsPages) {
    // Lines overprinted at line spacing 0, and bit-image columns that merge into nothing.
    const std::string text_line = std::string(80, 'x') + "\r\n";
    std::string checkerboard = "\x1bK\xe0\x01"s;
    for (int column = 0; column < 480; ++column) {
        checkerboard += column % 2 == 0 ? '\xaa' : '\x55';
    }
    const std::string cases[] = {
        "\x1b"
        "3"
        "\x00"s +
            [&] {
                std::string lines;
                for (std::size_t i = 0; i < escp::most_marks_per_page / 80 + 10; ++i) {
                    lines += text_line;
                }
                return lines;
            }(),
        "\x1b"
        "3"
        "\x00"s +
            [&] {
                std::string lines;
                for (std::size_t i = 0; i < escp::most_marks_per_page / 480 + 10; ++i) {
                    lines += checkerboard + "\r";
                }
                return lines;
            }(),
    };
    for (const std::string& stream : cases) {
        Interpreter interpreter(PaperSize::a4);
        interpreter.feed(stream);
        interpreter.feed("\fnext page");
        const escp::Document document = interpreter.finish_job();
        ASSERT_EQ(document.pages.size(), 2u);
        // The page is filled up to the cap, not a mark beyond and none short of it.
        EXPECT_EQ(marks_of(document.pages[0]), escp::most_marks_per_page);
        // The next page starts afresh.
        ASSERT_EQ(document.pages[1].runs.size(), 1u);
        EXPECT_EQ(document.pages[1].runs[0].text, "next page");
        EXPECT_EQ(interpreter.take_warnings(),
                  std::vector<std::string>{"mehr als 250000 Zeichen und Flächen auf einer Seite: "
                                           "der Rest von 1 Seite nicht gedruckt"});
    }

    // The limit is the job's: each job over it is cut, and said so, again.
    Interpreter interpreter(PaperSize::a4);
    for (int job = 0; job < 2; ++job) {
        for (std::size_t page = 0; page < escp::most_pages_per_job + 5; ++page) {
            interpreter.feed("Seite\f");
        }
        std::size_t handed_over = interpreter.take_pages().size();
        handed_over += interpreter.finish_job().pages.size();
        EXPECT_EQ(handed_over, escp::most_pages_per_job);
        EXPECT_EQ(interpreter.take_warnings(),
                  std::vector<std::string>{"mehr als 10000 Seiten in einem Druckauftrag: 5 "
                                           "Seiten nicht gedruckt"});
    }
    interpreter.feed("Neu");
    EXPECT_EQ(interpreter.finish_job().pages.size(), 1u);
    EXPECT_TRUE(interpreter.take_warnings().empty());
}

}  // namespace
