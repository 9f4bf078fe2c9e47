#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/classic_page.h"
#include "scorertip/data.h"
#include "season/names.h"
#include "season/scorer_season.h"
#include "season/table_season.h"
#include "tabletip/data.h"
#include "text/cp437.h"
#include "unicode_module/icu_names.h"

namespace {

using season::Problems;

std::size_t line_of(const std::string& text, const std::string& marker) {
    const auto at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return static_cast<std::size_t>(
               std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
           1;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    EXPECT_NE(text.find(from), std::string::npos) << from;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A name of the season file as the screens and the printer show it (CP437, read back as
// UTF-8), and as the classic page writes it.
TEST(SeasonNames, NamesBeyondCodePage437AreWrittenInLatinLetters) {
    const struct {
        const char* written;
        const char* shown;  // on screen and on paper
        const char* page;   // in the classic page
    } names[] = {
        {"Ødegaard", "Odegaard", "Odegaard"},
        {"Søndergaard", "Sondergaard", "Sondergaard"},
        {"Kovačić", "Kovacic", "Kovacic"},
        {"Çalhanoğlu", "Çalhanoglu", "&#199;alhanoglu"},
        {"Ünal", "Ünal", "&Uuml;nal"},
        {"Müller", "Müller", "M&uuml;ller"},
        {"Ñíguez", "Ñíguez", "&#209;&#237;guez"},
        {"Łukasz Błąd", "Lukasz Blad", "Lukasz Blad"},
        {"Σωκράτης", "Sokrates", "Sokrates"},
        {"Аршавин", "Arsavin", "Arsavin"},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.written);
        // Every tip for him names him in the new way too.
        const std::string text = replaced(std::string(scorertip::built_in_season), "\"Rößler\"",
                                          std::string("\"") + name.written + "\"");
        Problems problems;
        const season::ScorerSeason read = season::read_scorer_season(text, problems);
        EXPECT_EQ(problems, Problems{});
        ASSERT_EQ(read.scorers.size(), 45U);
        EXPECT_EQ(platform::cp437_to_utf8(read.scorers[0].name), name.shown);
        EXPECT_EQ(common::to_html_entities(read.scorers[0].name), name.page);
        EXPECT_EQ(read.scorers[0].written_name, name.written);
    }
}

TEST(SeasonNames, NamesThatLookTheSameOnScreenAreDuplicates) {
    std::string text =
        replaced(std::string(scorertip::built_in_season), "\"Brandtner\"", "\"Kova\u010di\u0107\"");
    text = replaced(text, "\"Brandl\"", "\"Kovacic\"");
    Problems problems;
    season::read_scorer_season(text, problems);
    EXPECT_EQ(problems, (Problems{{line_of(text, "name = \"Kovacic\""),
                                   "Torschütze \"Kovacic\" steht schon in Zeile " +
                                       std::to_string(line_of(text, "name = \"Kova\u010d")) +
                                       " (als \"Kova\u010di\u0107\"; auf dem Bildschirm und auf "
                                       "Papier sind beide \"Kovacic\")"}}));
}

// A decomposed umlaut (U+0308 after the letter) and a no-break space look like the usual
// ones and are the same name.
TEST(SeasonNames, LookAlikesInNamesAndTipsMatch) {
    const struct {
        const char* written;
        const char* name;  // in [[torschuetzen]]
        const char* tip;   // in every tip list
        const char* shown;
    } cases[] = {
        {"a decomposed umlaut in the tips", "\u00dcnal", "U\u0308nal", "\u00dcnal"},
        {"a decomposed umlaut in the name", "U\u0308nal", "\u00dcnal", "\u00dcnal"},
        {"a no-break space in the tips", "van Deelen", "van\u00a0Deelen", "van Deelen"},
        {"a narrow no-break space in the name", "van\u202fDeelen", "van Deelen", "van Deelen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::string text = std::string(scorertip::built_in_season);
        text = replaced(text, "name = \"van Deelen\"", std::string("name = \"") + c.name + "\"");
        text = replaced(text, "    \"van Deelen\",", std::string("    \"") + c.tip + "\",");
        Problems problems;
        const season::ScorerSeason read = season::read_scorer_season(text, problems);
        EXPECT_EQ(problems, Problems{});
        ASSERT_EQ(read.scorers.size(), 45U);
        std::size_t number = 0;
        for (std::size_t s = 0; s < read.scorers.size(); ++s) {
            if (read.scorers[s].written_name == c.shown) {
                number = s + 1;
            }
        }
        ASSERT_NE(number, 0U);
        EXPECT_EQ(platform::cp437_to_utf8(read.scorers[number - 1].name), c.shown);
        // The tippers who rank him do so by his number.
        EXPECT_TRUE(std::any_of(read.tippers.begin(), read.tippers.end(), [&](const auto& t) {
            return std::find(t.tips.begin(), t.tips.end(), number) != t.tips.end();
        }));
    }

    // The predicted tables only: the club list keeps the usual umlaut.
    std::string table(tabletip::built_in_season);
    const std::size_t tippers = table.find("[[tipper]]");
    table.replace(tippers, std::string::npos,
                  replaced(table.substr(tippers), "SG \u00d6hringsfeld", "SG O\u0308hringsfeld"));
    Problems problems;
    season::read_table_season(table, problems);
    EXPECT_EQ(problems, Problems{});
}

// The names of code page 437 letters are handled without the Unicode tables; what those
// shortcuts give must be what the tables give, for every character they take.
std::vector<char32_t> characters_near_code_page_437() {
    std::vector<char32_t> characters;
    for (char32_t c = 0; c < 0x0300; ++c) {
        characters.push_back(c);
    }
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        characters.push_back(platform::cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    }
    // Beyond the shortcuts: combining marks, the other no-break spaces, bidi controls, Greek.
    for (const char32_t c : {0x0300, 0x0308, 0x0338, 0x2007, 0x202E, 0x202F, 0x03B2, 0xFFFD}) {
        characters.push_back(c);
    }
    return characters;
}

TEST(SeasonNames, TheShortcutsGiveWhatTheUnicodeTablesGive) {
    for (const char32_t c : characters_near_code_page_437()) {
        std::string alone;
        platform::append_utf8(alone, c);
        SCOPED_TRACE(testing::Message()
                     << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c));
        EXPECT_EQ(season::character_description(c), unicode_module::character_description(c));
        // In a name, between letters and after one that it could combine with; never at an end,
        // where a blank is trimmed.
        for (const std::string& text :
             {"<" + alone + ">", "Mu" + alone + "ller", "A" + alone + ">"}) {
            EXPECT_EQ(season::normal_form(text), unicode_module::normal_form(text));
            EXPECT_EQ(season::hidden_characters(text), unicode_module::hidden_characters(text));
            const season::Cp437Name quick = season::cp437_name(text);
            const unicode_module::Cp437Name tables = unicode_module::cp437_name(text);
            EXPECT_EQ(quick.cp437, tables.cp437);
            EXPECT_EQ(quick.missing, tables.missing);
        }
    }
    // Text that is no UTF-8 is the tables' to mend.
    EXPECT_EQ(season::normal_form("M\xFCller"), unicode_module::normal_form("M\xFCller"));
}

// Why any text of characters below U+0300 is in normal form C: each is on its own and none
// combines with what stands before it.
TEST(SeasonNames, EveryCharacterBelowU0300StaysAsItIsInNormalFormC) {
    for (UChar32 c = 0; c < 0x0300; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(u_getCombiningClass(c), 0);
        EXPECT_EQ(u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK), UNORM_YES);
    }
}

}  // namespace
