#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_model.h"

// Reads an ESC/P byte stream as the printer does and lays it out on pages.
namespace escp {

enum class PaperSize { a4, letter };

// Limits far above any report, so that no stream takes memory without end: the characters and
// fills of one page (the rest of the page is not printed) and the pages of one print job (the
// pages after them are not printed). A report takes a few thousand marks on one or two pages.
inline constexpr std::size_t most_marks_per_page = 250000;
inline constexpr std::size_t most_pages_per_job = 10000;

// The sheet of a paper size, single sheets as the printer takes them.
Paper paper_of(PaperSize size);

class Interpreter {
public:
    explicit Interpreter(PaperSize size);
    ~Interpreter();
    Interpreter(Interpreter&&) noexcept;
    Interpreter& operator=(Interpreter&&) noexcept;

    // Takes the next bytes of the stream; a command may go on in the next call.
    void feed(std::string_view bytes);

    // The pages finished so far, handed over once the job has put anything on paper (until then
    // its blank pages wait); finish_job hands over the rest.
    std::vector<Page> take_pages();

    // Ends a print job: a command still incomplete is dropped, the page in progress ends (a job
    // without any mark on paper gives no page), and the pages are handed over. The printer's
    // modes stay in force for the next job, as on a real printer.
    Document finish_job();

    // What was skipped since the last call, each unknown command named once per run.
    std::vector<std::string> take_warnings();

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
};

}  // namespace escp
