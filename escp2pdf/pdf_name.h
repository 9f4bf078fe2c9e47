#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "page/page_model.h"

// The names of the spooler's PDFs: Druck-2026-12-24-233322-Spielstand-Torschuetzen.pdf, by the
// time a job began and its first line of text, so that Druck-*.pdf lists them in order.
namespace escp2pdf {

// The longest title part of a name, in characters.
inline constexpr std::size_t longest_title = 60;

// The text of the page's first line: its runs on the topmost baseline, left to right, with a
// blank where they leave room between them; text printed over text is left out.
std::string first_line(const escp::Page& page);

// Text as a part of a file name: letters and digits of ASCII as they are, umlauts and ß spelt
// out (ä ae, ß ss), other Latin letters without their accent, anything else a hyphen; no hyphen
// twice, none at either end, at most longest_title characters.
std::string title_for_name(std::string_view utf8);

// What a print job is called in its PDF: the title, and the program that printed it where the
// job is one of the pool's reports (empty otherwise).
struct JobNames {
    std::string title;
    std::string author;
};

// The job's names from its first page: the first line is the title; the pool's reports are told
// apart by it, and the report of all tips (a table ruled in box characters) from the standings.
JobNames names_of(const escp::Page& first_page);

// Druck-YYYY-MM-DD-HHMMSS in local time, with -TITLE (spelt for a file name) when there is one.
std::string pdf_stem(std::time_t started, std::string_view title);

}  // namespace escp2pdf
