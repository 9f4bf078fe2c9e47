#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "printer/lpt1.h"
#include "support/printer_directory.h"
#include "support/scripted_console.h"
#include "support/working_directory.h"
#include "toolkit/screen.h"

namespace testing_support {

// The lines of a page, each of which must end with CR LF.
inline std::vector<std::string> page_lines(const std::string& page) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < page.size()) {
        const std::size_t end = page.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the page does not end with CR LF: " << page.substr(start);
            lines.push_back(page.substr(start));
            break;
        }
        lines.push_back(page.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// What a report sends to a plain-file LPT1 in a fresh directory.
inline std::string printed_by(void (*report)()) {
    const ScriptedConsole console;
    const PrinterDirectory directory;
    PrinterDirectory::plain_file();
    platform::open_printer();
    report();
    return PrinterDirectory::printed();
}

// The page a web page command writes into D/HTML/ of a fresh directory, chosen with Enter and
// given a date, line by line.
inline std::vector<std::string> page_written_by(void (*command)(), const std::string& page) {
    const WorkingDirectory directory;
    std::filesystem::create_directories("D/HTML");
    toolkit::key_char = '\r';
    toolkit::key_code = '\r';
    ScriptedConsole console;
    console.type("3.5.2001" + keys::enter);
    command();
    return page_lines(WorkingDirectory::read("D/HTML/" + page));
}

}  // namespace testing_support
