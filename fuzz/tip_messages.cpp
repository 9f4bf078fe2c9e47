// Messages as chats and mails bring them to the tip reader: whatever the bytes, every block found
// is the text of one [[tipper]] table, and taking the blocks into a season keeps every byte of
// the season before them and leaves a season file that reads without a problem.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "season/scorer_season.h"
#include "season/table_season.h"
#include "season/tip_blocks.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

std::string scorer_season() {
    std::string text = "vereine = [\"FCB\"]\n";
    for (int s = 1; s <= 22; ++s) {
        text += "[[torschuetzen]]\nname = \"S" + std::string(s < 10 ? "0" : "") +
                std::to_string(s) + "\"\nverein = \"FCB\"\n";
    }
    return text;
}

const std::string table_season = "vereine = [\"A\", \"B\"]\n";

template <typename Read>
void take(std::string_view message, season::SeasonForm form, const std::string& before, Read read) {
    const std::vector<season::TipBlock> blocks =
        season::without_repeats(season::find_tips(message, form));
    for (const season::TipBlock& block : blocks) {
        check(block.text.starts_with("[[tipper]]\n") && block.text.ends_with("\n"));
    }
    season::TipRules rules;
    rules.take_late = true;
    rules.joined_after = "1. Spieltag";
    const season::TipIntake intake = season::take_tips(before, blocks, form, rules);
    check(intake.season_problems.empty() && intake.verdicts.size() == blocks.size());
    check(intake.text.starts_with(before));
    bool taken = false;
    for (const season::TipVerdict& verdict : intake.verdicts) {
        check(verdict.accepted == verdict.why.empty());
        taken = taken || verdict.accepted;
    }
    check(taken || intake.text == before);
    if (taken) {
        season::Problems problems;
        read(intake.text, problems, season::Tippers::required);
        check(problems.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string scorers = scorer_season();
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    take(message, season::SeasonForm::scorer, scorers, season::read_scorer_season);
    take(message, season::SeasonForm::table, table_season, season::read_table_season);
    return 0;
}
