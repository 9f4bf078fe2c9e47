#include "common/honours.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "history/history.h"
#include "history/season_summary.h"

namespace common {

std::string archived_pages_directory(const std::string& name) { return "saison-" + name; }

std::string archived_history_file(const PhonePool& pool) {
    return pool.fewest_points_lead ? "marost01.sqlite" : "VINDEL01.sqlite";
}

std::string honours_section(const PhonePool& pool) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator entry(seasons_directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code unknown;
        if (name.front() != '.' && entry->is_directory(unknown) &&
            fs::is_regular_file(entry->path() / archived_history_file(pool), unknown)) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return {};
    }
    std::sort(names.rbegin(), names.rend());
    std::string rows;
    for (const std::string& name : names) {
        const history::History archived(
            (fs::path(seasons_directory) / name / archived_history_file(pool)).string(),
            history::History::Values::of_the_last);
        const history::SeasonSummary summary =
            history::summary_of(archived.snapshots(), pool.fewest_points_lead);
        if (summary.champions.empty()) {
            continue;
        }
        std::string champions;
        for (std::size_t i = 0; i < summary.champions.size(); ++i) {
            champions += std::string(i == 0 ? "" : ", ") + escape_html(summary.champions[i]) +
                         " (" + std::to_string(summary.wins[i]) +
                         (summary.wins[i] == 1 ? " Spieltagssieg)" : " Spieltagssiege)");
        }
        const std::string link = archived_pages_directory(name) + "/" + std::string(pool.page_file);
        // The season's name as the season file wrote it, else its directory's.
        const std::string recorded = archived.season().name;
        rows += "<li><a href=\"" + escape_html(link) + "\">Saison " +
                escape_html(recorded.empty() ? name : recorded) + "</a>: " + champions + ", " +
                std::to_string(summary.points) + (summary.points == 1 ? " Punkt" : " Punkte") +
                "</li>\n";
    }
    if (rows.empty()) {
        return {};
    }
    return "<section aria-labelledby=\"ehrentafel\">\n<h2 id=\"ehrentafel\">Ehrentafel</h2>\n"
           "<ul class=\"honours\">\n" +
           rows + "</ul>\n</section>\n";
}

}  // namespace common
