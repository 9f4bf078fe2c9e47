#pragma once

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "printer/lpt1.h"
#include "support/working_directory.h"

namespace testing_support {

// A fresh working directory for a test that prints: LPT1 is whatever the test puts there. On the
// way out the printer is left closed, so that no later test writes into a removed file.
class PrinterDirectory : public WorkingDirectory {
public:
    explicit PrinterDirectory(
        const std::string& prefix = "printer",
        const std::filesystem::path& base = std::filesystem::temp_directory_path())
        : WorkingDirectory(prefix, base) {
        // As the terminal backend does for the programs: a reader that goes away shows as EPIPE.
        ::signal(SIGPIPE, SIG_IGN);
    }
    ~PrinterDirectory() {
        std::error_code ignored;
        std::filesystem::remove(platform::printer_name, ignored);
        platform::open_printer();
    }
    PrinterDirectory(const PrinterDirectory&) = delete;
    PrinterDirectory& operator=(const PrinterDirectory&) = delete;

    // LPT1 as a plain file collecting the bytes.
    static void plain_file(const std::string& bytes = {}) {
        std::ofstream(platform::printer_name, std::ios::binary) << bytes;
    }
    static std::string printed() {
        std::ifstream in(platform::printer_name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static bool exists() {
        std::error_code ignored;
        return std::filesystem::symlink_status(platform::printer_name, ignored).type() !=
               std::filesystem::file_type::not_found;
    }
};

}  // namespace testing_support
