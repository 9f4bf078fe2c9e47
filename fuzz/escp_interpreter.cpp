// Printer streams into the ESC/P interpreter: whatever arrives, and however it is cut into pieces,
// the pages are the same as from the whole stream at once, everything printed lies on the sheet
// with sizes that are not negative, each run's text is UTF-8 with one code point per cell, each
// warning comes once, and a job after the last one is empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "escp/interpreter.h"

namespace {

using escp::Document;
using escp::Fill;
using escp::Interpreter;
using escp::Page;
using escp::TextRun;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The code points of well-formed UTF-8, or -1 for anything else: overlong forms, surrogates,
// values past U+10FFFF, stray or missing continuation bytes.
long code_points(std::string_view text) {
    long count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0x80) {
            return -1;
        }
        if (i + length > text.size()) {
            return -1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return -1;
            }
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return -1;
        }
        i += length;
    }
    return count;
}

// Lengths are sums of fractions of an inch; an edge this close to the sheet's lies on it.
constexpr double tolerance = 1e-6;

bool on_sheet(const Document& document, double x, double y, double width, double height) {
    return x >= -tolerance && y >= -tolerance && width >= 0 && height >= 0 &&
           x + width <= document.paper.width + tolerance &&
           y + height <= document.paper.height + tolerance;
}

void check_run(const Document& document, const TextRun& run) {
    const long cells = code_points(run.text);
    check(cells > 0);
    check(run.cell_width > 0 && run.height > 0);
    check(on_sheet(document, run.x, run.top, static_cast<double>(cells) * run.cell_width,
                   run.height));
}

void check_fill(const Document& document, const Fill& fill) {
    check(on_sheet(document, fill.x, fill.y, fill.width, fill.height));
    check(fill.darkness > 0 && fill.darkness <= 1);
}

bool same_run(const TextRun& a, const TextRun& b) {
    return a.x == b.x && a.top == b.top && a.cell_width == b.cell_width && a.height == b.height &&
           a.text == b.text && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.under_score == b.under_score &&
           a.strike_through == b.strike_through && a.overscore == b.overscore &&
           a.double_strike == b.double_strike && a.script == b.script;
}

bool same_fill(const Fill& a, const Fill& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.darkness == b.darkness;
}

bool same_page(const Page& a, const Page& b) {
    return std::equal(a.runs.begin(), a.runs.end(), b.runs.begin(), b.runs.end(), same_run) &&
           std::equal(a.fills.begin(), a.fills.end(), b.fills.begin(), b.fills.end(), same_fill);
}

void check_warnings(const std::vector<std::string>& warnings) {
    check(std::set<std::string>(warnings.begin(), warnings.end()).size() == warnings.size());
    for (const std::string& warning : warnings) {
        check(!warning.empty() && code_points(warning) > 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);

    Interpreter whole(escp::PaperSize::a4);
    whole.feed(stream);
    const Document expected = whole.finish_job();
    const std::vector<std::string> expected_warnings = whole.take_warnings();

    // The stream cut where its own bytes say: each piece is as long as its first byte's low
    // four bits plus one, so the cuts fall inside commands and their parameters.
    Interpreter pieces(escp::PaperSize::a4);
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = std::min<std::size_t>((data[at] & 0x0F) + 1, size - at);
        pieces.feed(stream.substr(at, length));
        at += length;
    }
    const Document document = pieces.finish_job();
    const std::vector<std::string> warnings = pieces.take_warnings();

    check(std::equal(document.pages.begin(), document.pages.end(), expected.pages.begin(),
                     expected.pages.end(), same_page));
    check(warnings == expected_warnings);
    check_warnings(warnings);
    for (const Page& page : document.pages) {
        for (const TextRun& run : page.runs) {
            check_run(document, run);
        }
        for (const Fill& fill : page.fills) {
            check_fill(document, fill);
        }
    }

    // Nothing fed since: no page and nothing to warn about.
    check(pieces.finish_job().pages.empty());
    check(pieces.take_warnings().empty());
    return 0;
}
