/*
 * Builds the name of a PDF from the start of its job and the text at the top of its first page.
 * pdf_stem writes the time, first_line joins the text runs on the topmost baseline, and
 * title_for_name reduces that text to ASCII letters, digits and hyphens. Neither a directory nor
 * the .pdf ending is added here, and two jobs with the same second and title get the same stem.
 */
#include "escp2pdf/pdf_name.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "text/utf8.h"

namespace escp2pdf {

namespace {

// The share of a character cell above its baseline, as the page model has it.
constexpr double baseline_share = 5.0 / 6.0;
// Positions are sums and products of doubles, so places meant to be equal may differ by rounding;
// smaller differences than this count as none.
constexpr double tolerance = 1e-6;

// Runs of different height on one line share the baseline, not the top: top 0 with height 48 and
// top -40 with height 96 both give 40.
double baseline_of(const escp::TextRun& run) { return run.top + run.height * baseline_share; }

// The next code point of UTF-8 text; a broken sequence gives U+FFFD for its first byte.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const platform::utf8::Character c = platform::utf8::read(text, at);
    at += c.length;
    return c.code_point;
}

// The Latin letters of the printer's character tables beyond ASCII, spelt in ASCII.
std::string_view spelt(char32_t c) {
    // An empty result means that there is no spelling. ASCII gives it too, so title_for_name tests
    // for plain letters and digits itself.
    switch (c) {
        case U'ä':
            return "ae";
        case U'ö':
            return "oe";
        case U'ü':
            return "ue";
        case U'Ä':
            return "Ae";
        case U'Ö':
            return "Oe";
        case U'Ü':
            return "Ue";
        case U'ß':
            return "ss";
        case U'à':
        case U'á':
        case U'â':
        case U'ã':
        case U'å':
        case U'ª':
            return "a";
        case U'À':
        case U'Á':
        case U'Â':
        case U'Ã':
        case U'Å':
            return "A";
        case U'æ':
            return "ae";
        case U'Æ':
            return "Ae";
        case U'ç':
            return "c";
        case U'Ç':
            return "C";
        case U'è':
        case U'é':
        case U'ê':
        case U'ë':
            return "e";
        case U'È':
        case U'É':
        case U'Ê':
        case U'Ë':
            return "E";
        case U'ì':
        case U'í':
        case U'î':
        case U'ï':
            return "i";
        case U'Ì':
        case U'Í':
        case U'Î':
        case U'Ï':
            return "I";
        case U'ñ':
            return "n";
        case U'Ñ':
            return "N";
        case U'ò':
        case U'ó':
        case U'ô':
        case U'õ':
        case U'ø':
        case U'º':
            return "o";
        case U'Ò':
        case U'Ó':
        case U'Ô':
        case U'Õ':
        case U'Ø':
            return "O";
        case U'ù':
        case U'ú':
        case U'û':
            return "u";
        case U'Ù':
        case U'Ú':
        case U'Û':
            return "U";
        case U'ý':
        case U'ÿ':
            return "y";
        case U'Ý':
            return "Y";
        default:
            return {};
    }
}

}  // namespace

std::string first_line(const escp::Page& page) {
    if (page.runs.empty()) {
        return {};
    }
    // The topmost baseline has to be known before runs can be compared with it, hence two passes.
    // The smallest value is the topmost.
    double top_line = baseline_of(page.runs.front());
    for (const escp::TextRun& run : page.runs) {
        top_line = std::min(top_line, baseline_of(run));
    }
    std::vector<const escp::TextRun*> line;
    for (const escp::TextRun& run : page.runs) {
        if (std::abs(baseline_of(run) - top_line) < tolerance) {
            line.push_back(&run);
        }
    }
    // The joining below compares each run with the end of the one before, so it needs them from
    // left to right, whatever their order on the page.
    std::sort(line.begin(), line.end(),
              [](const escp::TextRun* a, const escp::TextRun* b) { return a->x < b->x; });
    std::string text;
    // Right edge of the last run taken. With cells 36 wide, "Spiel" at 0 ends at 180: a run at 180
    // is joined directly, one at 216 gets a blank before it, and one at 36 is skipped. A wider gap
    // still gives a single blank.
    double end = 0;
    for (const escp::TextRun* run : line) {
        // Text printed over text already there (a line struck twice) is no more words.
        if (!text.empty() && run->x < end - tolerance) {
            continue;
        }
        if (!text.empty() && run->x > end + tolerance) {
            text += ' ';
        }
        text += run->text;
        // Cells are counted by code points, not bytes: "für" has four bytes but takes three cells.
        std::size_t cells = 0;
        for (std::size_t at = 0; at < run->text.size();) {
            next_code_point(run->text, at);
            ++cells;
        }
        end = run->x + static_cast<double>(cells) * run->cell_width;
    }
    return text;
}

std::string title_for_name(std::string_view utf8) {
    std::string title;
    std::size_t letters = 0;
    // What is added to the title is ASCII, so its size in bytes is also its length in characters.
    // For example, "Größe: 5 %" becomes "Groesse-5": the colon gives a hyphen, the blank after it
    // adds no second one, and the hyphen at the end is taken off.
    for (std::size_t at = 0; at < utf8.size() && letters < longest_title;) {
        const char32_t c = next_code_point(utf8, at);
        const bool plain =
            (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
        const std::string_view as_ascii = spelt(c);
        if (plain) {
            title += static_cast<char>(c);
        } else if (!as_ascii.empty()) {
            title += as_ascii;
        } else if (!title.empty() && title.back() != '-') {
            title += '-';
        }
        letters = title.size();
    }
    // A spelling of two letters can overshoot, from 59 to 61 characters, so the title is cut back
    // to 60. The hyphens at the end go after that, because the cut may leave one there.
    title.resize(std::min(title.size(), longest_title));
    while (!title.empty() && title.back() == '-') {
        title.pop_back();
    }
    return title;
}

std::string pdf_stem(std::time_t started, const escp::Page& first_page) {
    std::tm local{};
    ::localtime_r(&started, &local);
    // With a four-digit year the text takes 23 characters, so the buffer has ample room.
    char stem[64];
    std::strftime(stem, sizeof stem, "Druck-%Y-%m-%d-%H%M%S", &local);
    const std::string title = title_for_name(first_line(first_page));
    // Without a usable title the time stands alone, with no hyphen after it.
    return title.empty() ? stem : std::string(stem) + "-" + title;
}

}  // namespace escp2pdf
