#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/problems.h"

// The tippers' own tips, as a chat or a mail brings them: [[tipper]] blocks of season-file text
// with text around them, taken into the season file by the season check's own rules.
namespace season {

enum class SeasonForm { scorer, table };

// A tipper's block found in a message, as season-file text ending in a newline.
struct TipBlock {
    std::string text;
    // When it was sent, as the chat's line before it says (read as local time); none when the
    // message gives no time.
    std::optional<std::int64_t> sent;
    // Quoted from an earlier message ("> " before its lines).
    bool quoted = false;
};

// The tippers' blocks in a message: [[tipper]] blocks, and the plain form of a mail or chat
// ("Name: …", "Kürzel: …", then "1. …" for each pick, written into a block with the list key
// of the form). The lines of a chat export lose the date, time and sender before them
// ("04.01.26, 20:15 - Heinz: ", "[04.01.26, 20:15:03] Heinz: "); quote markers ("> ") are
// taken off, typographic quotes made straight ones, no-break spaces blanks, CRLF LF. A
// [[tipper]] block ends at the first line that is no key, comment or list entry.
std::vector<TipBlock> find_tips(std::string_view message, SeasonForm form);
// The blocks without those a reply quotes again: a block given twice is taken once, and a
// quoted block is left out when the tipper it names has one that is not quoted.
std::vector<TipBlock> without_repeats(std::vector<TipBlock> blocks);
// The texts of the [[tipper]] blocks of a message (find_tips for the scorer form).
std::vector<std::string> find_tip_blocks(std::string_view message);

// What became of one block.
struct TipVerdict {
    std::string name;        // the tipper's name as the block writes it ("" when it has none)
    std::string short_name;  // his short code, as written
    bool accepted = false;
    bool replaced = false;         // an accepted block that took a tipper's place
    bool late = false;             // sent after the deadline
    std::vector<std::string> why;  // the season check's messages, for a refused block
};

struct TipIntake {
    // Problems of the season file itself, before any block: nothing is taken then.
    Problems season_problems;
    std::vector<TipVerdict> verdicts;
    // The season file with the accepted blocks: every byte of it before them as it was, each
    // block appended (or, replacing, standing where the tipper's old block stood).
    std::string text;
};

// Checks each block against the season file text and the blocks accepted before it, as the
// season check does with the block in the file: every name known, 20 distinct scorers or every
// club once, name and short code unique. A tipper already in the season is refused unless
// replace is set.
TipIntake take_tips(std::string_view season_text, const std::vector<std::string>& blocks,
                    SeasonForm form, bool replace);

struct TipRules {
    bool replace = false;
    // Blocks sent after the season's deadline (tippschluss) are taken too.
    bool take_late = false;
    // The label of the history's latest snapshot, "" when it has none: a tipper added now is
    // recorded as joined after it (eintritt = "…").
    std::string joined_after;
};
// As above, for blocks with the time they were sent: one sent after the season file's
// deadline is refused unless rules.take_late, and then marked late.
TipIntake take_tips(std::string_view season_text, const std::vector<TipBlock>& blocks,
                    SeasonForm form, const TipRules& rules);

// The season file without its [[tipper]] blocks, for the next season: every other byte as it
// was, comments included, but the blank lines that followed a block. A file that is no TOML, or
// that writes a tipper otherwise than as a block on lines of its own, comes back as it is.
std::string without_tippers(std::string_view season_text);

// The line of the organiser's report for a verdict: "übernommen: Heinz Kowalski (HK)",
// "ersetzt: …" for a replaced one, or "abgelehnt: Heinz Kowalski: …"; late: the season is
// under way (the history has snapshots), and an added tipper is "nachgereicht: …", as is one
// sent after the deadline.
std::string verdict_line(const TipVerdict& verdict, bool late);

// The tippers expected (erwartet) whose tips are not in the season, while tips are taken:
// before the deadline, or at any time when there is none. Names as written.
std::vector<std::string> missing_tippers(const std::vector<std::string>& expected,
                                         const std::vector<std::string>& tippers,
                                         std::optional<std::int64_t> deadline, std::int64_t now);

}  // namespace season
