#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "escp/page_model.h"

// Reads an ESC/P byte stream as the printer does and lays it out on pages.
namespace escp {

enum class PaperSize { a4, letter };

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
