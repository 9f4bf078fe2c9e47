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
    // Without tippers there is nothing to take out, and not a byte changes.
    const std::string none = "vereine = [\"FCB\"]\n\n\n# Ende\n";
    EXPECT_EQ(season::without_tippers(none), none);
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
