#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "season/problems.h"

// The tippers' own tips, as a chat or a mail brings them: [[tipper]] blocks of season-file text
// with text around them, taken into the season file by the season check's own rules.
namespace season {

// The [[tipper]] blocks in a message, each as season-file text ending in a newline: quote
// markers ("> ") taken off, typographic quotes as straight ones, no-break spaces as blanks,
// CRLF as LF. A block ends at the first line that is no key, comment or list entry.
std::vector<std::string> find_tip_blocks(std::string_view message);

enum class SeasonForm { scorer, table };

// What became of one block.
struct TipVerdict {
    std::string name;        // the tipper's name as the block writes it ("" when it has none)
    std::string short_name;  // his short code, as written
    bool accepted = false;
    bool replaced = false;         // an accepted block that took a tipper's place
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

// The season file without its [[tipper]] blocks, for the next season: every other byte as it
// was, comments included, but the blank lines that followed a block. A file that is no TOML, or
// that writes a tipper otherwise than as a block on lines of its own, comes back as it is.
std::string without_tippers(std::string_view season_text);

// The line of the organiser's report for a verdict: "übernommen: Heinz Kowalski (HK)",
// "ersetzt: …" for a replaced one, or "abgelehnt: Heinz Kowalski: …"; late: the season is
// under way (the history has snapshots), and an added tipper is "nachgereicht: …".
std::string verdict_line(const TipVerdict& verdict, bool late);

}  // namespace season
