#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "page/page_model.h"

// Writes a page model as PDF: text as real text in a monospace face, every character exactly one
// cell wide; rules, fills and dots as filled rectangles.
namespace pdf {

// A PDF made page by page: each page is written out when it is added, so that only the page in
// hand is held in memory. The bytes go to the sink as they are made; an exception from the sink
// ends the writing and comes out of add or finish.
class Writer {
public:
    using Sink = std::function<void(std::string_view)>;

    Writer(const escp::Paper& paper, Sink sink);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void add(const escp::Page& page);
    // Ends the file; one without pages still becomes a valid PDF of one empty page.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole PDF file for the document, one PDF page per page.
std::string render(const escp::Document& document);

}  // namespace pdf
