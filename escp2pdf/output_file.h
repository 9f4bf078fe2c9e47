#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// PDF files written whole: into a temporary file beside the final name, flushed to the disk and
// only then renamed into place, so that a failure never leaves a partial file under that name.
namespace escp2pdf {

// A file that could not be written; the temporary file is gone.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string& path, int errno_value);
    const std::string& path() const { return path_; }
    int errno_value() const { return errno_value_; }

private:
    std::string path_;
    int errno_value_;
};

// Writes path, replacing what is there.
void replace_file(const std::string& path, std::string_view bytes);

// Writes a new file into directory named stem + ".pdf", or stem + "-2.pdf", "-3.pdf", ... when
// that name is taken; never replaces a file. The name chosen.
std::string write_new_pdf(const std::string& directory, const std::string& stem,
                          std::string_view bytes);

// Writes bytes to a descriptor that is not a file of its own (standard output).
void write_all(int fd, std::string_view bytes, const std::string& name);

}  // namespace escp2pdf
