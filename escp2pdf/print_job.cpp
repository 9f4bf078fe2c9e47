/*
 * Carries one print job from printer bytes to a PDF: the interpreter turns bytes into pages, the
 * writer turns pages into PDF bytes, and the destination receives these. The first page creates
 * the writer, so a set writer_ means a begun PDF that still needs keep or drop. A write failure
 * drops the PDF, and failure_ then holds back later pages.
 */
#include "escp2pdf/print_job.h"

#include <utility>

#include "escp2pdf/messages.h"

namespace escp2pdf {

PrintJob::PrintJob(escp::Interpreter& interpreter, escp::PaperSize paper, Destination& destination,
                   std::string source)
    : interpreter_(interpreter),
      paper_(escp::paper_of(paper)),
      destination_(destination),
      source_(std::move(source)) {}

PrintJob::~PrintJob() {
    if (writer_) {
        writer_.reset();
        destination_.drop();
    }
}

void PrintJob::feed(std::string_view bytes) {
    interpreter_.feed(bytes);
    bytes_ += bytes.size();
    for (const escp::Page& page : interpreter_.take_pages()) {
        add(page);
    }
}

void PrintJob::begin(const JobNames& names) {
    names_ = names;
    destination_.open(names_);
    writer_ = std::make_unique<pdf::Writer>(
        paper_, [this](std::string_view pdf_bytes) { destination_.write(pdf_bytes); });
    writer_->describe(names_.title, names_.author);
}

// The job's PDF is begun with its first page, which names it.
void PrintJob::add(const escp::Page& page) {
    // Counted before the failure check, so a caller's page limit still takes effect after a
    // failure.
    ++pages_;
    if (failure_) {
        return;
    }
    try {
        if (!writer_) {
            begin(names_of(page));
        }
        writer_->add(page);
    } catch (const platform::WriteError& error) {
        failure_ = error;
        writer_.reset();
        destination_.drop();
    }
}

PrintJob::Outcome PrintJob::finish(bool always_a_pdf) {
    const escp::Document rest = interpreter_.finish_job();
    for (const std::string& warning : interpreter_.take_warnings()) {
        report(source_ + ": " + warning);
    }
    for (const escp::Page& page : rest.pages) {
        add(page);
    }
    Outcome outcome{{}, failure_, names_};
    // A failure leaves writer_ null too; without testing failure_, always_a_pdf would begin a
    // second, empty PDF.
    if (failure_ || (!writer_ && !always_a_pdf)) {
        return outcome;
    }
    try {
        if (!writer_) {
            begin({});
        }
        writer_->finish();
        // With writer_ cleared, the destructor will not drop the kept PDF.
        writer_.reset();
        outcome.kept = destination_.keep();
    } catch (const platform::WriteError& error) {
        writer_.reset();
        destination_.drop();
        outcome.failure = error;
    }
    return outcome;
}

}  // namespace escp2pdf
