#pragma once

#include "escp2pdf/options.h"

// One stream converted: a file or standard input to one PDF.
namespace escp2pdf {

// The exit status.
int convert(const Options& options);

}  // namespace escp2pdf
