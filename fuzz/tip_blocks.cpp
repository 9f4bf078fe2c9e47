// Chat exports and mail text from the tippers (blocks and the plain form) into the tip reader
// and the intake, for both forms, adding and replacing: whatever the bytes, every block taken
// leaves a season file that the season check reads without a problem, within the programs' size
// limit, whose names the history takes as a snapshot holds them.

#include "season/tip_blocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history.h"
#include "history/safeguards.h"
#include "runtime/run_time_error.h"
#include "season/names.h"
#include "season/scorer_season.h"
#include "season/season_file.h"
#include "season/table_season.h"
#include "text/utf8.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A scorer season of 22 scorers S01 … S22 and one tipper, as small as the reader allows.
std::string scorer_season() {
    std::string text = "saison = \"2026/27\"\nvereine = [\"FCB\"]\n";
    for (int s = 1; s <= 22; ++s) {
        text += "[[torschuetzen]]\nname = \"S" + std::string(s < 10 ? "0" : "") +
                std::to_string(s) + "\"\nverein = \"FCB\"\n";
    }
    text += "\n[[tipper]]\nname = \"Achim Wendt\"\nkurz = \"AW\"\ntips = [";
    for (int s = 1; s <= 20; ++s) {
        text += "\"S" + std::string(s < 10 ? "0" : "") + std::to_string(s) + "\",";
    }
    return text + "]\n";
}

// A table season of three clubs and one tipper.
std::string table_season() {
    return "vereine = [\"FC A\", \"FC B\", \"FC C\"]\n\n[[tipper]]\nname = \"Achim Wendt\"\n"
           "kurz = \"AW\"\ntabelle = [\"FC C\", \"FC B\", \"FC A\"]\n";
}

// Text a snapshot may hold: UTF-8 throughout, nothing in it that acts on a terminal.
bool inert_text(const std::string& text) {
    const std::optional<std::u32string> points = platform::utf8::strict_code_points(text);
    return points && std::none_of(points->begin(), points->end(), season::acts_on_terminal);
}

// The season's tippers and entries as a snapshot of the history holds them, checked by the
// history's own rules for what it reads.
template <typename Season>
void check_fits_history(const Season& season, const std::vector<std::string>& entries) {
    history::Snapshot snapshot{"1. Spieltag", "2026-12-25T18:30:00Z", {}, {}};
    for (const std::string& entry : entries) {
        check(inert_text(entry));
        snapshot.values.push_back({entry, 0});
    }
    for (const auto& tipper : season.tippers) {
        check(inert_text(tipper.written_name));
        snapshot.standings.push_back({tipper.written_name, 0, 1});
    }
    try {
        history::check_snapshot(snapshot, "fuzz");
    } catch (const platform::RunTimeError&) {
        std::abort();
    }
}

template <typename Read, typename Entries>
void take(std::string_view season_text, std::string_view message, season::SeasonForm form,
          Read read, Entries entries) {
    const std::vector<season::TipBlock> blocks =
        season::without_repeats(season::find_tips(message, form));
    for (const season::TipBlock& block : blocks) {
        check(block.text.starts_with("[[tipper]]\n") && block.text.ends_with('\n'));
    }
    for (const bool replace : {false, true}) {
        // Late blocks taken too, and an added tipper recorded with the snapshot he joined after.
        const season::TipRules rules{replace, true, "1. Spieltag"};
        const season::TipIntake intake = season::take_tips(season_text, blocks, form, rules);
        check(intake.season_problems.empty() && intake.verdicts.size() == blocks.size());
        bool taken = false;
        for (const season::TipVerdict& verdict : intake.verdicts) {
            check(verdict.accepted == verdict.why.empty());
            taken = taken || verdict.accepted;
        }
        if (!taken) {
            check(intake.text == season_text);
            continue;
        }
        check(intake.text.size() <= season::longest_season_file);
        season::Problems problems;
        const auto season = read(intake.text, problems, season::Tippers::required);
        check(problems.empty());
        check_fits_history(season, entries(season));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    static const std::string scorers = scorer_season();
    static const std::string table = table_season();
    take(scorers, message, season::SeasonForm::scorer, season::read_scorer_season,
         [](const season::ScorerSeason& season) {
             std::vector<std::string> names;
             for (const auto& scorer : season.scorers) {
                 names.push_back(scorer.written_name);
             }
             return names;
         });
    take(table, message, season::SeasonForm::table, season::read_table_season,
         [](const season::TableSeason& season) { return season.written_club_names; });
    return 0;
}
