#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "escp/interpreter.h"
#include "escp2pdf/pdf_name.h"
#include "files/atomic_file.h"
#include "pdf/renderer.h"

// One print job, as the one-shot conversion and the spooler both run it: the printer's bytes
// through the interpreter into pages, each page into the PDF as soon as it is complete, the PDF
// into its destination as it is made, the interpreter's warnings reported when the job ends.
namespace escp2pdf {

// Where a job's PDF goes.
class Destination {
public:
    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    virtual ~Destination() = default;

    // Called once, before the first byte of the PDF, with the names its first page gives the job
    // (none for a PDF without pages).
    virtual void open(const JobNames& names) = 0;
    virtual void write(std::string_view bytes) = 0;
    // The PDF is complete: puts it in place; the name it has there (empty for a stream).
    virtual std::string keep() = 0;
    // Leaves nothing of an unfinished PDF behind.
    virtual void drop() noexcept = 0;
};

class PrintJob {
public:
    // source names the bytes in warnings ("LPT1", the input file); the interpreter is the
    // printer's, whose modes go on from job to job.
    PrintJob(escp::Interpreter& interpreter, escp::PaperSize paper, Destination& destination,
             std::string source);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The next bytes; the pages they complete go into the PDF. After a write failure the bytes
    // are still read, to the job's end, and nothing more is written.
    void feed(std::string_view bytes);

    std::size_t bytes() const { return bytes_; }
    std::size_t pages() const { return pages_; }
    bool failed() const { return failure_.has_value(); }

    // How a job ended: the name of its PDF (empty when none was kept: a stream, nothing on
    // paper, a failure), the failure that lost it, and its names.
    struct Outcome {
        std::string kept;
        std::optional<platform::WriteError> failure;
        JobNames names;
    };

    // Ends the job: the rest of the pages, the warnings, the PDF kept. A job that put nothing on
    // paper gives a PDF only with always_a_pdf (one empty page).
    Outcome finish(bool always_a_pdf);

private:
    void add(const escp::Page& page);
    void begin(const JobNames& names);

    escp::Interpreter& interpreter_;
    const escp::Paper paper_;
    Destination& destination_;
    const std::string source_;
    std::unique_ptr<pdf::Writer> writer_;
    std::optional<platform::WriteError> failure_;
    JobNames names_;
    std::size_t bytes_ = 0;
    std::size_t pages_ = 0;
};

}  // namespace escp2pdf
