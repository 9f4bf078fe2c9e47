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

// Druck-YYYY-MM-DD-HHMMSS in local time, with -TITLE when the page has text.
std::string pdf_stem(std::time_t started, const escp::Page& first_page);

}  // namespace escp2pdf
