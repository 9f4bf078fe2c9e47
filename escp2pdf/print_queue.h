#pragma once

#include <string>

// The system's print queue, reached through lp.
namespace escp2pdf {

// Hands a PDF to lp, to the queue named or, when it is empty, to the default destination. lp runs
// without a shell, its arguments as they are. A failure is reported on standard error; false then.
bool hand_to_print_queue(const std::string& pdf, const std::string& queue);

}  // namespace escp2pdf
