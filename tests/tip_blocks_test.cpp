/*
 * Checks how tips sent by message get into a season text. find_tip_blocks or find_tips cuts the
 * blocks out of a message, without_repeats drops repeated ones, take_tips checks them against the
 * season and returns the new text with a verdict for each block, and verdict_line puts a verdict
 * into words. Many tests start from scorer_season() and compare whole texts, because bytes outside
 * a touched block have to stay as they are. Others read the result back, strip the tippers for a
 * new season, or check season keys and missing tippers. The chat tests depend on the time zone
 * their fixture sets.
 */
#include "season/tip_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "season/scorer_season.h"
#include "season/table_season.h"

namespace {

using season::SeasonForm;

// A scorer season of 22 scorers S01 … S22 and one tipper, with comments that must survive.
std::string scorer_season() {
    std::string text =
        "# Saison der Kneipe\nsaison = \"2026/27\"\nvereine = [\"FCB\"]  # nur einer\n";
    // 22 scorers are two more than a tip list needs, so a list may start at S01, S02 or S03 and
    // still be valid; one starting at S05 runs past the end to S24.
    for (int s = 1; s <= 22; ++s) {
        text += "[[torschuetzen]]\nname = \"S" + std::string(s < 10 ? "0" : "") +
                std::to_string(s) + "\"\nverein = \"FCB\"\n";
    }
    // The comment after the header belongs to the tipper's block and goes when the block is
    // replaced. The one after the closing bracket lies outside it and has to survive.
    return text + "\n[[tipper]]  # der Wirt\nname = \"Achim Wendt\"\nkurz = \"AW\"\ntips = [" +
           "\"S01\",\"S02\",\"S03\",\"S04\",\"S05\",\"S06\",\"S07\",\"S08\",\"S09\",\"S10\","
           "\"S11\",\"S12\",\"S13\",\"S14\",\"S15\",\"S16\",\"S17\",\"S18\",\"S19\",\"S20\"]\n"
           "# Ende der Tipper\n";
}

// A block as the tip form writes it, with tips names[first …].
std::string block(const std::string& name, const std::string& code, int first, int count,
                  int repeat = 0) {
    // The line layout matters, since the expected messages count lines within the block: header 1,
    // name 2, short code 3, tips 4, the first tip on 5 and the twentieth on 24.
    std::string text = "[[tipper]]\nname = \"" + name + "\"\nkurz = \"" + code + "\"\ntips = [\n";
    for (int r = 0; r < count; ++r) {
        // A repeat other than 0 takes the place of the last tip. With first 1, count 20 and repeat
        // 1 the list runs S01 to S19 and ends in S01 again, the count staying at 20.
        const int s = repeat != 0 && r == count - 1 ? repeat : first + r;
        text += "  \"S" + std::string(s < 10 ? "0" : "") + std::to_string(s) + "\",\n";
    }
    return text + "]\n";
}

TEST(TipBlocks, ABlockComesOutOfAQuotedPhoneMessage) {
    // Typographic quotes, a no-break space, quote markers, CRLF and text around it.
    const std::string message =
        "Hallo Achim,\r\nhier meine Tips:\r\n\r\n> [[tipper]]\r\n> name = "
        "\u201EHeinz\u00A0Kowalski\u201C\r\n"
        "> kurz = \u201CHK\u201D\r\n>> tips = [\u201CS01\u201D,\r\n>   "
        "\u201CS02\u201D]\r\n\r\nGru\u00DF Heinz\r\n"
        "[[tipper]]\nname = \"Zweiter\"\nkurz = \"ZW\"\ntabelle = [\"A\"]\nDanke!\n";
    const std::vector<std::string> blocks = season::find_tip_blocks(message);
    ASSERT_EQ(blocks.size(), 2U);
    // Quotes are straightened, the no-break space becomes a plain one, and quote markers go
    // together with one space after them, which leaves two of the three spaces before S02. Line
    // ends become a bare newline, and the greeting after the list is cut off.
    EXPECT_EQ(
        blocks[0],
        "[[tipper]]\nname = \"Heinz Kowalski\"\nkurz = \"HK\"\ntips = [\"S01\",\n  \"S02\"]\n");
    // The block ends with its closing bracket, so the thanks on the next line are not part of it.
    // A table block is found just like a scorer block, since this function is not told the form of
    // the season.
    EXPECT_EQ(blocks[1], "[[tipper]]\nname = \"Zweiter\"\nkurz = \"ZW\"\ntabelle = [\"A\"]\n");
}

TEST(TipBlocks, AcceptedBlocksAreAppendedAndEveryByteBeforeStays) {
    const std::string before = scorer_season();
    const season::TipIntake intake = season::take_tips(
        before, {block("Heinz Kowalski", "HK", 1, 20), block("Renate Brügger", "RB", 3, 20)},
        SeasonForm::scorer, false);
    ASSERT_TRUE(intake.season_problems.empty());
    ASSERT_EQ(intake.verdicts.size(), 2U);
    EXPECT_TRUE(intake.verdicts[0].accepted);
    EXPECT_TRUE(intake.verdicts[1].accepted);
    EXPECT_EQ(intake.text.substr(0, before.size()), before);
    // Each new block goes to the end of the text with one blank line before it, in the order in
    // which the blocks were passed.
    EXPECT_EQ(intake.text.substr(before.size()), "\n" + block("Heinz Kowalski", "HK", 1, 20) +
                                                     "\n" + block("Renate Brügger", "RB", 3, 20));
    // The second argument changes the wording of an accepted tip from taken to handed in late; the
    // verdict itself is the same kind.
    EXPECT_EQ(season::verdict_line(intake.verdicts[0], false), "übernommen: Heinz Kowalski (HK)");
    EXPECT_EQ(season::verdict_line(intake.verdicts[1], true), "nachgereicht: Renate Brügger (RB)");
}

TEST(TipBlocks, FaultyBlocksAreRefusedWithTheSeasonChecksWords) {
    struct Case {
        const char* fault;
        std::string block;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"19 scorers", block("Heinz Kowalski", "HK", 1, 19),
         "abgelehnt: Heinz Kowalski: Zeile 4 des Blocks: 20 Tips nötig, 19 angegeben"},
        {"a scorer twice", block("Heinz Kowalski", "HK", 1, 20, 1),
         "abgelehnt: Heinz Kowalski: Zeile 24 des Blocks: \"S01\" steht zweimal in dieser "
         "Tipliste (schon in Zeile 5 des Blocks)"},
        {"an unknown scorer", block("Heinz Kowalski", "HK", 5, 20),
         "abgelehnt: Heinz Kowalski: Zeile 23 des Blocks: unbekannter Torschütze \"S23\", nicht "
         "unter [[torschuetzen]]; Zeile 24 des Blocks: unbekannter Torschütze \"S24\""},
        {"a taken short code", block("Heinz Kowalski", "AW", 1, 20),
         "abgelehnt: Heinz Kowalski: Kürzel \"AW\" hat schon Achim Wendt; ein anderes wählen"},
        {"a tipper already there", block("Achim Wendt", "A2", 1, 20),
         "abgelehnt: Achim Wendt: steht schon in der Saisondatei; mit --ersetzen werden seine "
         "Tips durch diese ersetzt"},
    };
    const std::string before = scorer_season();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const season::TipIntake intake =
            season::take_tips(before, {c.block}, SeasonForm::scorer, false);
        ASSERT_EQ(intake.verdicts.size(), 1U);
        EXPECT_FALSE(intake.verdicts[0].accepted);
        // Compares just the beginning of the verdict, so further text after it would pass; the
        // next test compares whole lines.
        EXPECT_EQ(season::verdict_line(intake.verdicts[0], false).substr(0, c.line.size()), c.line);
        // A refused block leaves no trace: the season text comes back byte for byte.
        EXPECT_EQ(intake.text, before);
    }
}

// A block with the given name line and its tip list of texts.
std::string block_with(const std::string& name_line, const std::vector<std::string>& tips) {
    // The name line goes in as given, without added quotes or escaping, so a case can pass TOML
    // escapes or bytes that are no UTF-8.
    std::string text = "[[tipper]]\n" + name_line + "\nkurz = \"HK\"\ntips = [\n";
    for (const std::string& tip : tips) {
        text += "  \"" + tip + "\",\n";
    }
    return text + "]\n";
}

std::vector<std::string> scorers_from(int first) {
    std::vector<std::string> tips;
    for (int s = first; s < first + 20; ++s) {
        tips.push_back("S" + std::string(s < 10 ? "0" : "") + std::to_string(s));
    }
    return tips;
}

// What a tipper could send to break the season, each refused with one whole line.
TEST(TipBlocks, HostileBlocksAreRefusedWithOneLineEach) {
    // Each accent takes two bytes in UTF-8. The first composes with the z into one letter of two
    // bytes, so the name has 4 + 2 + 127 * 2 = 260 bytes, five above the limit of 255. The message
    // quotes 60 characters of it, the five letters and 55 accents, and then an ellipsis.
    std::string accents;
    for (int i = 0; i < 128; ++i) {
        accents += "\u0301";
    }
    // In the first case {20, "S05"} makes a list of twenty equal texts, because 20 cannot become a
    // string. It gets a single message with the count instead of nineteen messages. The escaped
    // direction mark is shown as U+202E, so it cannot turn the verdict line around, and a byte
    // that is no UTF-8 is shown as the replacement character.
    const struct {
        const char* fault;
        std::string block;
        std::string line;
    } cases[] = {
        {"one scorer 20 times, named once", block_with("name = \"Heinz\"", {20, "S05"}),
         "abgelehnt: Heinz: Zeile 6 des Blocks: \"S05\" steht 20-mal in dieser Tipliste (schon "
         "in Zeile 5 des Blocks)"},
        {"a name of five letters and 128 accents (one composed), beyond the history's bytes",
         block_with("name = \"Heinz" + accents + "\"", scorers_from(1)),
         "abgelehnt: Heinz" + accents + ": Zeile 2 des Blocks: Name \"Heinz" +
             accents.substr(0, std::size_t{55} * 2) +
             "…\" hat als UTF-8 260 Bytes, höchstens 255 erlaubt (Akzente und unsichtbare "
             "Zeichen zählen mit)"},
        {"a bidi override, written as an escape",
         block_with("name = \"Heinz\\u202EikslawoK\"", scorers_from(1)),
         "abgelehnt: HeinzU+202EikslawoK: Zeile 2 des Blocks: Name enthält ein "
         "Richtungszeichen (U+202E)"},
        {"a tip that quotes the words of a message pointing back",
         [] {
             std::vector<std::string> tips = scorers_from(1);
             tips.back() = "F(schon in Zeile C C";
             return block_with("name = \"Heinz\"", tips);
         }(),
         "abgelehnt: Heinz: Zeile 24 des Blocks: unbekannter Torschütze \"F(schon in Zeile C C\", "
         "nicht unter [[torschuetzen]]"},
        {"a name that is no UTF-8", block_with("name = \"M\xE4rz\"", scorers_from(1)),
         "abgelehnt: M\uFFFDrz: Zeile 2 des Blocks: kein UTF-8 (Byte 0xE4 in Spalte 10); die "
         "Datei als UTF-8 speichern"},
    };
    const std::string before = scorer_season();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // The blocks pass through find_tip_blocks first, as those from a message do, so finding
        // them must not drop or repair what the season check has to refuse.
        const season::TipIntake intake =
            season::take_tips(before, season::find_tip_blocks(c.block), SeasonForm::scorer, false);
        ASSERT_EQ(intake.verdicts.size(), 1U);
        EXPECT_EQ(season::verdict_line(intake.verdicts[0], false), c.line);
        EXPECT_EQ(intake.text, before);
    }
}

TEST(TipBlocks, BlocksAreUniqueAmongEachOtherAndReplaceOnlyWhenAsked) {
    const std::string before = scorer_season();
    // Same name, different short code: the second block clashes with the first one, accepted in
    // the same call, and not with anything in the season text.
    const season::TipIntake twice = season::take_tips(
        before, {block("Heinz Kowalski", "HK", 1, 20), block("Heinz Kowalski", "HX", 2, 20)},
        SeasonForm::scorer, false);
    EXPECT_TRUE(twice.verdicts[0].accepted);
    EXPECT_FALSE(twice.verdicts[1].accepted);

    // The old block is replaced where it stood; the comments around it stay.
    const season::TipIntake replaced =
        season::take_tips(before, {block("Achim Wendt", "AW", 3, 20)}, SeasonForm::scorer, true);
    ASSERT_TRUE(replaced.verdicts[0].accepted);
    EXPECT_TRUE(replaced.verdicts[0].replaced);
    // The expected text is the old one up to the first tipper header, then the new block, then the
    // comment that followed the old block. The header's own comment goes with the old block.
    const std::size_t at = before.find("[[tipper]]");
    EXPECT_EQ(replaced.text,
              before.substr(0, at) + block("Achim Wendt", "AW", 3, 20) + "# Ende der Tipper\n");
}

// The tipper to replace is found as the season reader reads the file and the block: a header
// in another spelling before his block, his name written with escapes or as a literal string.
TEST(TipBlocks, ReplacingFindsTheTipperInAnyTomlSpelling) {
    // The two header spellings other than the plain one are valid TOML for the same array of
    // tables. A search for the literal text [[tipper]] would miss them and could take the wrong
    // block or none.
    const struct {
        const char* header;       // of the first tipper's block in the season file
        const char* season_name;  // the second tipper's name there
        const char* block_name;   // his name in the block that replaces his
    } cases[] = {
        {"[[ tipper ]]", "\"Heinz Kowalski\"", "Heinz Kowalsk\\u0069"},
        {"[[\"tipper\"]] # der Wirt", "'Heinz Kowalski'", "Heinz Kowalski"},
        {"[[tipper]]", "\"Heinz\\u0020Kowalski\"", "Heinz Kowalski"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::string first = scorer_season();
        // 22 is the length of the header with its two spaces and its comment. It has to match the
        // text searched for, or parts of the old header would stay behind.
        first.replace(first.find("[[tipper]]  # der Wirt"), 22, c.header);
        std::string second = block("Heinz Kowalski", "HK", 1, 20);
        // 16 counts the fourteen characters of the name and its two quotes, since season_name
        // brings its own quotes. block_name goes between the quotes that block() writes and
        // therefore has none.
        second.replace(second.find("\"Heinz Kowalski\""), 16, c.season_name);
        std::string before = first;
        before.append("\n").append(second).append("# zuletzt\n");
        const std::string replacement = block(c.block_name, "HK", 3, 20);
        const season::TipIntake intake =
            season::take_tips(before, {replacement}, SeasonForm::scorer, true);
        ASSERT_TRUE(intake.season_problems.empty());
        // The verdict shows the decoded name, also where the block spells its last letter as an
        // escape.
        EXPECT_EQ(season::verdict_line(intake.verdicts[0], false), "ersetzt: Heinz Kowalski (HK)");
        std::string expected = first;
        expected.append("\n").append(replacement).append("# zuletzt\n");
        // The replacement is stored as it was written, escape included. The first tipper and the
        // comment after the last block are untouched.
        EXPECT_EQ(intake.text, expected);
    }
    // A block that a message opens in such a spelling is found too.
    EXPECT_EQ(season::find_tip_blocks("Hallo\n[[ tipper ]] # meine\nname = \"Otto\"\nDanke\n"),
              std::vector<std::string>{"[[tipper]]\nname = \"Otto\"\n"});
}

// The tipper stands in an inline array here, so there is no block with a header of its own that
// could be swapped. Replacing is switched on and is refused all the same, with the text unchanged.
TEST(TipBlocks, ATipperNotWrittenAsABlockOfHisOwnIsNotReplaced) {
    const std::string before =
        "vereine = [\"A\", \"B\"]\ntipper = [{name = \"Otto\", kurz = \"OT\", tabelle = "
        "[\"A\", \"B\"]}]\n";
    const season::TipIntake intake = season::take_tips(
        before, {"[[tipper]]\nname = \"Otto\"\nkurz = \"OT\"\ntabelle = [\"B\", \"A\"]\n"},
        SeasonForm::table, true);
    ASSERT_TRUE(intake.season_problems.empty());
    EXPECT_EQ(season::verdict_line(intake.verdicts[0], false),
              "abgelehnt: Otto: steht in der Saisondatei nicht als eigener [[tipper]]-Block; dort "
              "von Hand ersetzen");
    EXPECT_EQ(intake.text, before);
}

TEST(TipBlocks, ATableSeasonWithoutTippersTakesItsFirst) {
    const std::string before = "vereine = [\"FC Kärnberg\", \"TuS Oberwald\"]\n";
    const season::TipIntake intake = season::take_tips(
        before,
        {"[[tipper]]\nname = \"Petra Sauerland\"\nkurz = \"PS\"\ntabelle = [\"TuS Oberwald\", "
         "\"FC Kärnberg\"]\n",
         "[[tipper]]\nname = \"Otto\"\nkurz = \"OT\"\ntabelle = [\"TuS Oberwald\"]\n"},
        SeasonForm::table, false);
    // A season that has no tipper yet counts as sound here, or the first block could never be
    // taken.
    ASSERT_TRUE(intake.season_problems.empty());
    EXPECT_TRUE(intake.verdicts[0].accepted);
    ASSERT_FALSE(intake.verdicts[1].accepted);
    // The second block names one of the two clubs, and a table must hold each of them. Its refusal
    // does not keep the first block from being accepted.
    EXPECT_EQ(season::verdict_line(intake.verdicts[1], false),
              "abgelehnt: Otto: Zeile 4 des Blocks: Verein \"FC Kärnberg\" fehlt in dieser "
              "Tabelle");
    EXPECT_EQ(intake.text.substr(0, before.size()), before);
}

TEST(TipBlocks, AFaultySeasonFileTakesNothing) {
    const season::TipIntake intake =
        season::take_tips("vereine = [\"FCB\"]\ntipps = 1\n",
                          {block("Heinz Kowalski", "HK", 1, 20)}, SeasonForm::scorer, false);
    // Problems in the season text itself come first: blocks are not judged at all then, so there
    // is no verdict to read, not even a refusal.
    EXPECT_FALSE(intake.season_problems.empty());
    EXPECT_TRUE(intake.verdicts.empty());
}

// The chat's times are the organiser's local time: Central European here, whatever the
// machine says.
class ChatTips : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // The value is copied because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        saved_ = zone == nullptr ? std::nullopt : std::optional<std::string>(zone);
        // POSIX counts the offset westwards, so CET-1 is one hour ahead of UTC. Summer time runs
        // from the last Sunday in March to the last Sunday in October. The rule is spelled out in
        // full, so no time zone database is needed.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library take over the changed variable; setting it alone need not affect
        // later conversions.
        tzset();
    }
    void TearDown() override {
        // A variable that was not set is removed again instead of being set to an empty text,
        // which can mean a different zone.
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set before the test.
    std::optional<std::string> saved_;
};

constexpr std::int64_t at_20_15 = 1767554100;  // 2026-01-04 20:15 CET

// A block that was sent as TOML keeps its own line breaks and indentation, here none before the
// second tip.
const std::string heinz =
    "[[tipper]]\nname = \"Heinz Kowalski\"\nkurz = \"HK\"\ntips = [\"S01\",\n\"S02\"]\n";
// A block built from the plain form always has the same layout: one indented tip per line, a comma
// after the last one too.
const std::string heinz_plain =
    "[[tipper]]\nname = \"Heinz Kowalski\"\nkurz = \"HK\"\ntips = [\n  \"S01\",\n  \"S02\",\n]\n";

TEST_F(ChatTips, EachAppsExportGivesTheBlocksWithTheirTimes) {
    struct Case {
        const char* export_form;
        std::string message;
        std::vector<std::string> blocks;
        std::optional<std::int64_t> sent;  // of the first block
    };
    // When a block is spread over several messages, the last one's time counts, hence 120 seconds
    // later for 20:17. The slash date is read day first, as 4 January. Day 40 is no date, so that
    // line is no chat prefix and the header behind it does not start a line. A pasted line
    // claiming 19:00 after 20:15 cannot make the block earlier. In a numbered list the step from 2
    // to 4 ends the tips.
    const std::vector<Case> cases = {
        {"one message, continuation lines without prefix",
         "04.01.26, 20:14 - Achim Wendt: Schickt eure Tips!\n"
         "04.01.26, 20:15 - Heinz Kowalski: [[tipper]]\nname = \"Heinz Kowalski\"\n"
         "kurz = \"HK\"\ntips = [\"S01\",\n\"S02\"]\n04.01.26, 20:16 - Achim Wendt: Danke\n",
         {heinz},
         at_20_15},
        {"seconds, brackets, marks before the line, a sender with a colon and an emoji",
         "\u200E[04.01.26, 20:15:03] Heinz: Torj\u00e4ger \u26BD: [[tipper]]\r\n"
         "name = \u201CHeinz Kowalski\u201D\r\nkurz = \"HK\"\r\ntips = [\"S01\",\r\n\"S02\"]\r\n"
         "\u200E[04.01.26, 20:16:00] Achim: \U0001F44D\r\n",
         {heinz},
         at_20_15 + 3},
        {"a four-digit year, a line a message, the last one's time",
         "[04.01.2026, 20:15] Heinz: [[tipper]]\n[04.01.2026, 20:15] Heinz: name = \"Heinz "
         "Kowalski\"\n[04.01.2026, 20:15] Heinz: kurz = \"HK\"\n[04.01.2026, 20:17] Heinz: "
         "tips = [\"S01\",\n\"S02\"]\n",
         {heinz},
         at_20_15 + 120},
        {"the plain form in a chat",
         "04.01.26, 20:15 - Heinz: Name: Heinz Kowalski\nK\u00fcrzel: HK\n1. S01\n2) S02\n"
         "Gru\u00df Heinz\n",
         {heinz_plain},
         at_20_15},
        {"the plain form in a mail, blank lines between, a number missing ends the list",
         "Hallo,\n\nNAME: Heinz Kowalski\n\nKurz: HK\n\n1. S01\n2. S02\n4. S04\n",
         {heinz_plain},
         std::nullopt},
        {"a time on the afternoon's clock", "4/1/26, 8:15 PM - Heinz: " + heinz, {heinz}, at_20_15},
        {"no comma after the day", "[04.01.26 20:15:00] Heinz: " + heinz, {heinz}, at_20_15},
        {"a line that only looks like a chat's",
         "40.01.26, 20:15 - Heinz: [[tipper]]\n",
         {},
         std::nullopt},
        {"a line within a message that makes itself look earlier",
         "04.01.26, 20:15 - Heinz: Hier:\n04.01.26, 19:00 - Heinz: " + heinz,
         {heinz},
         at_20_15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.export_form);
        // find_tips is told the season's form because the plain form does not say which key its
        // list belongs under.
        const std::vector<season::TipBlock> found =
            season::without_repeats(season::find_tips(c.message, SeasonForm::scorer));
        std::vector<std::string> texts;
        texts.reserve(found.size());
        for (const season::TipBlock& b : found) {
            texts.push_back(b.text);
        }
        EXPECT_EQ(texts, c.blocks);
        // One case expects no block at all, and found[0] must not be touched there.
        if (!found.empty()) {
            EXPECT_EQ(found[0].sent, c.sent);
        }
    }
}

TEST_F(ChatTips, AReplyQuotingABlockDoesNotBringItTwice) {
    const std::string reply =
        "04.01.26, 20:15 - Heinz: [[tipper]]\nname = \"Heinz Kowalski\"\nkurz = \"HK\"\n"
        "tips = [\"S01\",\n\"S02\"]\n"
        "04.01.26, 20:20 - Achim: > [[tipper]]\n> name = \"Heinz Kowalski\"\n> kurz = \"HK\"\n"
        "> tips = [\"S01\",\n> \"S02\"]\nAngekommen!\n"
        // A reply that quotes an older version above the tipper's own new plain form.
        "04.01.26, 20:30 - Renate: > Name: Renate Br\u00fcgger\n> K\u00fcrzel: RB\n> 1. S09\n"
        "04.01.26, 20:31 - Renate: Name: Renate Br\u00fcgger\nK\u00fcrzel: RB\n1. S03\n";
    // Of the four blocks two remain. Achim's quoted copy repeats the first one. Renate's quoted
    // older list differs from her new one, with S09 instead of S03, and still gives way to the one
    // she wrote herself.
    const std::vector<season::TipBlock> found =
        season::without_repeats(season::find_tips(reply, SeasonForm::scorer));
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].text, heinz);
    // Of two equal blocks the unquoted one stays, and with it the time at which the tipper sent
    // it.
    EXPECT_FALSE(found[0].quoted);
    EXPECT_EQ(
        found[1].text,
        "[[tipper]]\nname = \"Renate Br\u00fcgger\"\nkurz = \"RB\"\ntips = [\n  \"S03\",\n]\n");
}

TEST_F(ChatTips, ThePlainFormWritesWhatItSaysAsTextsOnly) {
    // Whatever a line holds stays inside its text: no key, no list, no block of its own.
    const std::string message =
        "Name: Heinz\" ]\nK\u00fcrzel: HK\"\n1. S01\"]\n2. S02\\\n[[torschuetzen]]\n";
    // The table form makes the list's key tabelle; with the scorer form it would be tips.
    const std::vector<season::TipBlock> found = season::find_tips(message, SeasonForm::table);
    ASSERT_EQ(found.size(), 1U);
    // Quotes and backslashes are escaped, so a quote with a bracket behind it cannot close the
    // text or the list early. The header line after the second tip has no number and ends the list
    // instead of becoming part of the block.
    EXPECT_EQ(found[0].text,
              "[[tipper]]\nname = \"Heinz\\\" ]\"\nkurz = \"HK\\\"\"\ntabelle = [\n  "
              "\"S01\\\"]\",\n  \"S02\\\\\",\n]\n");
    // [[torschuetzen]] between name and short code is no plain form.
    EXPECT_TRUE(
        season::find_tips("Name: Heinz\n[[torschuetzen]]\nKurz: HK\n1. S01\n", SeasonForm::scorer)
            .empty());
    // Taken into a season, the texts are refused by the season's own check, nothing else.
    const season::TipIntake intake =
        season::take_tips(scorer_season(), found, SeasonForm::scorer, {});
    ASSERT_EQ(intake.verdicts.size(), 1U);
    EXPECT_FALSE(intake.verdicts[0].accepted);
    // The names survive as odd texts, the season check refuses them, and the season text stays as
    // it was.
    EXPECT_EQ(intake.text, scorer_season());
}

TEST_F(ChatTips, ThePlainFormIsTakenAndTheSeasonFileKeepsItsBytesBeforeIt) {
    std::string message = "04.01.26, 20:15 - Heinz: Name: Heinz Kowalski\nK\u00fcrzel: HK\n";
    // Writes the numbered lines of the plain form, "1. S01" to "20. S20", with the scorer names
    // padded to two digits as in the season.
    for (int s = 1; s <= 20; ++s) {
        message += std::to_string(s) + ". S" + (s < 10 ? "0" : "") + std::to_string(s) + "\n";
    }
    const std::string before = scorer_season();
    const season::TipIntake intake = season::take_tips(
        before, season::find_tips(message, SeasonForm::scorer), SeasonForm::scorer, {});
    ASSERT_EQ(intake.verdicts.size(), 1U);
    EXPECT_TRUE(intake.verdicts[0].accepted) << season::verdict_line(intake.verdicts[0], false);
    EXPECT_EQ(intake.text.substr(0, before.size()), before);
    season::Problems problems;
    // Reads the new text back with the season reader, which shows that the added block is valid
    // TOML and not just text in the right place.
    const season::ScorerSeason read = season::read_scorer_season(intake.text, problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(read.tippers.size(), 2U);
    EXPECT_EQ(read.tippers[1].tips.size(), 20U);
    // Tips are stored as scorer numbers counted from 1, so the last tip, S20, reads as 20 at index
    // 19.
    EXPECT_EQ(read.tippers[1].tips[19], 20U);
}

}  // namespace

namespace {

TEST(SeasonKeys, TheNameAndAddressAreReadAndTippersAreOptionalOnlyWhenAsked) {
    const std::string text =
        "saison = \"2026/27\"\ntippschein_an = \"tipps@example.org\"\nvereine = [\"A\", \"B\"]\n";
    season::Problems problems;
    const season::TableSeason read =
        season::read_table_season(text, problems, season::Tippers::optional);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(read.keys.name, "2026/27");
    EXPECT_EQ(read.keys.tip_form_address, "tipps@example.org");
    season::read_table_season(text, problems, season::Tippers::required);
    EXPECT_EQ(problems, (season::Problems{{1, "\"tipper\" fehlt"}}));
}

TEST(TipBlocks, ANewSeasonKeepsEverythingButTheTippers) {
    // Two tippers, a comment between them, and a scorer block after them.
    const std::string season =
        "# Saison der Kneipe\nsaison = \"2026/27\"\nvereine = [\"FCB\"]\n\n"
        "[[tipper]]  # der Wirt\nname = \"Achim Wendt\"\nkurz = \"AW\"\ntips = [\n"
        "  \"S01\",\n  \"S02\",\n]\n\n# Nachzügler\n"
        "[[tipper]]\nname = \"Heinz Kowalski\"\nkurz = \"HK\"\ntips = [\"S02\", \"S01\"]\n\n"
        "[[torschuetzen]]\nname = \"S01\"\nverein = \"FCB\"\n"
        "[[tipper]]\nname = \"Ute Lämmle\"\nkurz = \"UL\"\ntips = []\n\n\n";
    // Both tipper blocks go, although a scorer block stands between the second and third, and the
    // third at the very end goes too. The comment between the blocks stays, and the blank lines
    // that set the blocks apart go with them, including those at the end.
    EXPECT_EQ(season::without_tippers(season),
              "# Saison der Kneipe\nsaison = \"2026/27\"\nvereine = [\"FCB\"]\n\n"
              "# Nachzügler\n"
              "[[torschuetzen]]\nname = \"S01\"\nverein = \"FCB\"\n");
    // Nothing to take out, or nothing that can be taken out safely: not a byte changes.
    for (const std::string unchanged : {
             "vereine = [\"FCB\"]\n\n\n# Ende\n",
             "vereine = [\"FCB\"\n[[tipper]]\nname = \"A\"\n",
             "tipper = [{ name = \"A\", kurz = \"AA\", tips = [] }]\n",
         }) {
        // The first text has no tipper, the second has an unclosed list and cannot be read, and
        // the third keeps its tipper in an inline array. The blank lines of the first stay as
        // well, so tidying up happens only when a block is taken out.
        EXPECT_EQ(season::without_tippers(unchanged), unchanged);
    }
}

TEST(TipBlocks, AReturningTipperIsTakenIntoTheNextSeason) {
    const std::string next = season::without_tippers(scorer_season());
    const season::TipIntake intake =
        season::take_tips(next, {block("Achim Wendt", "AW", 2, 20)}, SeasonForm::scorer, false);
    ASSERT_TRUE(intake.season_problems.empty());
    ASSERT_EQ(intake.verdicts.size(), 1U);
    EXPECT_TRUE(intake.verdicts[0].accepted) << season::verdict_line(intake.verdicts[0], false);
    EXPECT_EQ(intake.text.find("[[tipper]]  # der Wirt"), std::string::npos);
}

}  // namespace

namespace {

TEST(SeasonKeys, TheDeadlineTheTippersExpectedAndTheRuleForLateOnesAreChecked) {
    const std::string clubs = "vereine = [\"A\", \"B\"]\n";
    season::Problems problems;
    const season::TableSeason read = season::read_table_season(
        "tippschluss = 2026-08-21T20:30:00+02:00\nerwartet = [\"Anna\", \"Bernd\"]\n"
        "nachzuegler = \"ab_eintritt\"\n" +
            clubs,
        problems, season::Tippers::optional);
    EXPECT_TRUE(problems.empty());
    // 20:30 at two hours ahead of UTC is 18:30 UTC, given in seconds since 1970.
    EXPECT_EQ(read.keys.deadline, 1787337000);
    // The text shows the clock time written in the file. This test sets no time zone, so the
    // result must not depend on the machine's.
    EXPECT_EQ(read.keys.deadline_text, "21.08.2026, 20:30 Uhr");
    EXPECT_EQ(read.keys.expected, (std::vector<std::string>{"Anna", "Bernd"}));
    EXPECT_TRUE(read.keys.late_from_joining);

    struct Case {
        std::string keys;
        std::string message;
    };
    // A time without an offset is refused because it names no definite moment, and a quoted date
    // because it is a text and not a TOML date. The places in the list of expected tippers are
    // counted from 1.
    const std::vector<Case> cases = {
        {"tippschluss = 2026-08-21T20:30:00\n",
         "\"tippschluss\" muss Tag, Uhrzeit und Zeitzone nennen; so schreiben: tippschluss = "
         "2026-08-21T20:30:00+02:00"},
        {"tippschluss = \"21.08.2026\"\n",
         "\"tippschluss\" muss Tag, Uhrzeit und Zeitzone nennen; so schreiben: tippschluss = "
         "2026-08-21T20:30:00+02:00"},
        {"erwartet = [\"Anna\", \"Anna\"]\n",
         "Tipper \"Anna\" an Stelle 2 steht schon an Stelle 1"},
        {"nachzuegler = \"immer\"\n",
         "\"nachzuegler\" \"immer\" ist unbekannt; bekannt ist nur \"ab_eintritt\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        season::read_table_season(c.keys + clubs, problems, season::Tippers::optional);
        EXPECT_EQ(problems, (season::Problems{{1, c.message}}));
    }
}

TEST(MissingTippers, TheExpectedWithoutTipsUntilTheDeadline) {
    const std::vector<std::string> expected = {"Anna", "Bernd", "Jürgen"};
    // The tipper's name in another Unicode form is the same name.
    const std::vector<std::string> tippers = {"Ju\u0308rgen", "Otto"};
    // The last two arguments are the deadline and the present time. At 100 against 100 the
    // deadline has not passed yet, so the missing are still listed, in the order of the expected
    // names. Otto, who was not expected, has no effect.
    EXPECT_EQ(season::missing_tippers(expected, tippers, 100, 100),
              (std::vector<std::string>{"Anna", "Bernd"}));
    EXPECT_TRUE(season::missing_tippers(expected, tippers, 100, 101).empty());
    // Without a deadline the waiting never ends, so Anna and Bernd are listed at any time.
    EXPECT_EQ(season::missing_tippers(expected, tippers, std::nullopt, 101).size(), 2U);
}

TEST_F(ChatTips, ABlockSentAfterTheDeadlineIsTakenOnlyWhenAsked) {
    // The key goes in front because TOML counts a key after a table header as part of that table;
    // at the end it would belong to the tipper.
    const std::string season = "tippschluss = 2026-01-04T20:15:00+01:00\n" + scorer_season();
    // One block is sent exactly at the deadline, one a second later and one without a known time.
    // The first still counts as in time and the third is accepted, since lateness cannot be shown
    // for it.
    const std::vector<season::TipBlock> blocks = {
        {block("Heinz Kowalski", "HK", 1, 20), at_20_15, false},
        {block("Renate Brügger", "RB", 2, 20), at_20_15 + 1, false},
        {block("Olga Brandt", "OB", 3, 20), std::nullopt, false},
    };
    const season::TipIntake refused = season::take_tips(season, blocks, SeasonForm::scorer, {});
    ASSERT_EQ(refused.verdicts.size(), 3U);
    EXPECT_EQ(season::verdict_line(refused.verdicts[0], false), "übernommen: Heinz Kowalski (HK)");
    // Both times read 20:15 because the message leaves out seconds, though the block came one
    // second late. The sending time is printed in the local zone set by the fixture.
    EXPECT_EQ(season::verdict_line(refused.verdicts[1], false),
              "abgelehnt: Renate Brügger: nach dem Tippschluss (04.01.2026, 20:15 Uhr) "
              "geschickt, am 04.01.2026, 20:15 Uhr; mit --nachreichen doch übernehmen");
    EXPECT_TRUE(refused.verdicts[2].accepted);
    EXPECT_EQ(refused.text.find("Renate"), std::string::npos);
    // The rules in order: do not replace, take late blocks, record no snapshot for joining.
    const season::TipIntake taken =
        season::take_tips(season, blocks, SeasonForm::scorer, {false, true, {}});
    // The wording for late tips appears although the second argument is false, so the verdict
    // itself remembers that the block came after the deadline.
    EXPECT_EQ(season::verdict_line(taken.verdicts[1], false), "nachgereicht: Renate Brügger (RB)");
    EXPECT_EQ(season::verdict_line(taken.verdicts[0], false), "übernommen: Heinz Kowalski (HK)");
}

}  // namespace

namespace {

TEST(TipBlocks, ALateTipperIsRecordedWithTheSnapshotBeforeHimAndCannotSayItHimself) {
    const std::string before = scorer_season();
    season::TipRules rules;
    rules.joined_after = "3. Spieltag";
    // The second block sets eintritt itself. It is refused as a whole instead of having the line
    // dropped or overwritten, so a tipper cannot choose the day from which he counts.
    const season::TipIntake added =
        season::take_tips(before,
                          std::vector<season::TipBlock>{
                              {block("Heinz Kowalski", "HK", 1, 20), std::nullopt, false},
                              {block("Olga Brandt", "OB", 1, 20) + "eintritt = \"1. Spieltag\"\n",
                               std::nullopt, false}},
                          SeasonForm::scorer, rules);
    ASSERT_EQ(added.verdicts.size(), 2U);
    // The line is written after the closing bracket of the tips, as the last key of the new block,
    // and nothing of the refused block is in the text.
    EXPECT_EQ(added.text, before + "\n" + block("Heinz Kowalski", "HK", 1, 20) +
                              "eintritt = \"3. Spieltag\"\n");
    EXPECT_EQ(season::verdict_line(added.verdicts[1], true),
              "abgelehnt: Olga Brandt: \"eintritt\" trägt tippspiel tipps selbst ein, nicht der "
              "Tippschein");

    // Replaced later, he keeps the snapshot he joined after; a tipper there from the start
    // gets none.
    rules.replace = true;
    // The new value must not reach either of the two replaced blocks, which is what the reading
    // back below checks.
    rules.joined_after = "5. Spieltag";
    const season::TipIntake replaced = season::take_tips(
        added.text,
        std::vector<season::TipBlock>{{block("Heinz Kowalski", "HK", 2, 20), std::nullopt, false},
                                      {block("Achim Wendt", "AW", 3, 20), std::nullopt, false}},
        SeasonForm::scorer, rules);
    EXPECT_TRUE(replaced.verdicts[0].accepted);
    EXPECT_TRUE(replaced.verdicts[1].accepted);
    season::Problems problems;
    const season::ScorerSeason read = season::read_scorer_season(replaced.text, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(read.tippers.size(), 2U);
    // Achim was there without a snapshot, so replacing his tips must not turn him into a late
    // tipper.
    EXPECT_EQ(read.tippers[0].joined_after, "");
    EXPECT_EQ(read.tippers[1].joined_after, "3. Spieltag");
    // The new list starts at S02, which shows that the tips were replaced while the older snapshot
    // was carried over.
    EXPECT_EQ(read.tippers[1].tips[0], 2U);
}

}  // namespace
