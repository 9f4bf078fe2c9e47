// Any bytes as an answer of the league's service: each reader either gives records or refuses
// the answer with a line that names its source; what the terminal is shown of a name never
// holds a control character. And as a pasted list: every line an entry with a name, or none.

#include "werkzeug/league_answers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "werkzeug/pasted_list.h"

namespace {

void check_shown(const std::string& name) {
    for (const char c : werkzeug::league::shown(name)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            std::abort();
        }
    }
}

template <typename Read>
void read_or_refuse(Read read) {
    try {
        read();
    } catch (const werkzeug::league::BadAnswer& bad) {
        if (std::string_view(bad.what()).find("Ligadaten fuzz") != 0) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace lg = werkzeug::league;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string source = "fuzz";
    read_or_refuse([&] { static_cast<void>(lg::kind_of(text, source)); });
    read_or_refuse([&] {
        for (const lg::Match& match : lg::read_matches(text, source)) {
            check_shown(match.team1.name);
            for (const lg::Goal& goal : match.goals) {
                check_shown(goal.getter_name);
                if (goal.score1 < 0 || goal.score2 < 0) {
                    std::abort();
                }
            }
        }
    });
    read_or_refuse([&] { static_cast<void>(lg::read_table(text, source)); });
    read_or_refuse([&] { static_cast<void>(lg::read_goal_getters(text, source)); });
    check_shown(std::string(text));
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (const auto line = werkzeug::pasted_line(text.substr(at, end - at))) {
            if (line->name.empty() || (line->number && *line->number < 0)) {
                std::abort();
            }
        }
        at = end + 1;
    }
    return 0;
}
