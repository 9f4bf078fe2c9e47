#include "platform/files.h"
#include "scorertip/data.h"

namespace scorertip {

void load_goal_file() {
    const auto bytes = platform::read_records(goal_file_name, scorer_count);
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].goals = bytes ? static_cast<std::uint8_t>((*bytes)[s - 1]) : 0;
    }
}

void save_goal_file() {
    std::string bytes(scorer_count, '\0');
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        bytes[s - 1] = static_cast<char>(scorers[s].goals);
    }
    platform::replace_file(goal_file_name, bytes);
}

}  // namespace scorertip
