#include "season/tip_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/table_season.h"

namespace {

using season::SeasonForm;

// A scorer season of 22 scorers S01 … S22 and one tipper, with comments that must survive.
std::string scorer_season() {
    std::string text =
        "# Saison der Kneipe\nsaison = \"2026/27\"\nvereine = [\"FCB\"]  # nur einer\n";
    for (int s = 1; s <= 22; ++s) {
        text += "[[torschuetzen]]\nname = \"S" + std::string(s < 10 ? "0" : "") +
                std::to_string(s) + "\"\nverein = \"FCB\"\n";
    }
    return text + "\n[[tipper]]  # der Wirt\nname = \"Achim Wendt\"\nkurz = \"AW\"\ntips = [" +
           "\"S01\",\"S02\",\"S03\",\"S04\",\"S05\",\"S06\",\"S07\",\"S08\",\"S09\",\"S10\","
           "\"S11\",\"S12\",\"S13\",\"S14\",\"S15\",\"S16\",\"S17\",\"S18\",\"S19\",\"S20\"]\n"
           "# Ende der Tipper\n";
}

// A block as the tip form writes it, with tips names[first …].
std::string block(const std::string& name, const std::string& code, int first, int count,
                  int repeat = 0) {
    std::string text = "[[tipper]]\nname = \"" + name + "\"\nkurz = \"" + code + "\"\ntips = [\n";
    for (int r = 0; r < count; ++r) {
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
    EXPECT_EQ(
        blocks[0],
        "[[tipper]]\nname = \"Heinz Kowalski\"\nkurz = \"HK\"\ntips = [\"S01\",\n  \"S02\"]\n");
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
    EXPECT_EQ(intake.text.substr(before.size()), "\n" + block("Heinz Kowalski", "HK", 1, 20) +
                                                     "\n" + block("Renate Brügger", "RB", 3, 20));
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
        EXPECT_EQ(season::verdict_line(intake.verdicts[0], false).substr(0, c.line.size()), c.line);
        EXPECT_EQ(intake.text, before);
    }
}

// A block with the given name line and its tip list of texts.
std::string block_with(const std::string& name_line, const std::vector<std::string>& tips) {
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
    std::string accents;
    for (int i = 0; i < 128; ++i) {
        accents += "\u0301";
    }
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
        const season::TipIntake intake =
            season::take_tips(before, season::find_tip_blocks(c.block), SeasonForm::scorer, false);
        ASSERT_EQ(intake.verdicts.size(), 1U);
        EXPECT_EQ(season::verdict_line(intake.verdicts[0], false), c.line);
        EXPECT_EQ(intake.text, before);
    }
}

TEST(TipBlocks, BlocksAreUniqueAmongEachOtherAndReplaceOnlyWhenAsked) {
    const std::string before = scorer_season();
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
    const std::size_t at = before.find("[[tipper]]");
    EXPECT_EQ(replaced.text,
              before.substr(0, at) + block("Achim Wendt", "AW", 3, 20) + "# Ende der Tipper\n");
}

// The tipper to replace is found as the season reader reads the file and the block: a header
// in another spelling before his block, his name written with escapes or as a literal string.
TEST(TipBlocks, ReplacingFindsTheTipperInAnyTomlSpelling) {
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
        first.replace(first.find("[[tipper]]  # der Wirt"), 22, c.header);
        std::string second = block("Heinz Kowalski", "HK", 1, 20);
        second.replace(second.find("\"Heinz Kowalski\""), 16, c.season_name);
        std::string before = first;
        before.append("\n").append(second).append("# zuletzt\n");
        const std::string replacement = block(c.block_name, "HK", 3, 20);
        const season::TipIntake intake =
            season::take_tips(before, {replacement}, SeasonForm::scorer, true);
        ASSERT_TRUE(intake.season_problems.empty());
        EXPECT_EQ(season::verdict_line(intake.verdicts[0], false), "ersetzt: Heinz Kowalski (HK)");
        std::string expected = first;
        expected.append("\n").append(replacement).append("# zuletzt\n");
        EXPECT_EQ(intake.text, expected);
    }
    // A block that a message opens in such a spelling is found too.
    EXPECT_EQ(season::find_tip_blocks("Hallo\n[[ tipper ]] # meine\nname = \"Otto\"\nDanke\n"),
              std::vector<std::string>{"[[tipper]]\nname = \"Otto\"\n"});
}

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
    ASSERT_TRUE(intake.season_problems.empty());
    EXPECT_TRUE(intake.verdicts[0].accepted);
    ASSERT_FALSE(intake.verdicts[1].accepted);
    EXPECT_EQ(season::verdict_line(intake.verdicts[1], false),
              "abgelehnt: Otto: Zeile 4 des Blocks: Verein \"FC Kärnberg\" fehlt in dieser "
              "Tabelle");
    EXPECT_EQ(intake.text.substr(0, before.size()), before);
}

TEST(TipBlocks, AFaultySeasonFileTakesNothing) {
    const season::TipIntake intake =
        season::take_tips("vereine = [\"FCB\"]\ntipps = 1\n",
                          {block("Heinz Kowalski", "HK", 1, 20)}, SeasonForm::scorer, false);
    EXPECT_FALSE(intake.season_problems.empty());
    EXPECT_TRUE(intake.verdicts.empty());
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
