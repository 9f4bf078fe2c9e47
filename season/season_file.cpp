#include "season/season_file.h"

#include <iostream>

#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace season {

std::string season_text(const std::string& file_name, std::string_view built_in) {
    return platform::read_text_file(file_name).value_or(std::string(built_in));
}

void refuse_faulty(const std::string& file_name, const Problems& problems) {
    if (problems.empty()) {
        return;
    }
    for (const Problem& problem : problems) {
        std::cerr << file_name << ':' << problem.line << ": " << problem.message << '\n';
    }
    platform::fail(platform::error_number::season_file_faulty, file_name);
}

}  // namespace season
