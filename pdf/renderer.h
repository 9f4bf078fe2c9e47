#pragma once

#include <string>

#include "escp/page_model.h"

// Writes a page model as PDF: text as real text in a monospace face, every character exactly one
// cell wide; rules, fills and dots as filled rectangles.
namespace pdf {

// The whole PDF file for the document, one PDF page per page.
std::string render(const escp::Document& document);

}  // namespace pdf
