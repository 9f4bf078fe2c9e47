/*
 * Checks that the readers of the two season files report faults at the right line and in the right
 * words. A case edits the text of a built-in season, which is sound by itself, has it read, and
 * compares the problems found with those expected. Expected lines are not written as numbers but
 * looked up by a marker in the edited text, so the built-in seasons can grow or shrink without
 * every case changing. PrintTo stands in namespace season because GoogleTest finds it there
 * through the argument's type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scorertip/data.h"
#include "season/scorer_season.h"
#include "season/season_keys.h"
#include "season/table_season.h"
#include "tabletip/data.h"

namespace season {

// A problem in a failed expectation as the programs write it.
void PrintTo(const Problem& problem, std::ostream* out) {
    *out << problem.line << ": " << problem.message;
}

}  // namespace season

namespace {

using season::Problem;
using season::Problems;
using Edit = std::function<std::string(std::string)>;

// Returns a function that keeps copies of both strings, so it can sit in a case table long after
// the arguments are gone. A text without from comes back unchanged and without complaint. from
// must not be empty, since an empty string is found at any position and the loop would not end.
Edit replace_all(const std::string& from, const std::string& to) {
    return [=](std::string text) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), to);
            // Goes on behind the inserted text. Otherwise a replacement that contains the search
            // text, such as "x" by "xx", would be found again without end.
            at += to.size();
        }
        return text;
    };
}

// For a fault in one place, where the other uses of the name must stay as they are, for example a
// scorer renamed in his block but not in the tips.
Edit replace_first(const std::string& from, const std::string& to) {
    // from must occur in the text: find() would otherwise return npos, and replace() throws
    // std::out_of_range for it. So a case whose text is gone from the season fails loudly, unlike
    // with replace_all().
    return [=](std::string text) { return text.replace(text.find(from), from.size(), to); };
}

// Appends a copy of the last tipper under another name.
Edit another_tipper(const std::string& last_name, const std::string& name) {
    // Captures by value, as the edit runs later, when the case is checked.
    return [=](const std::string& text) {
        // Takes everything from the last header to the end of the text, so the last tipper's block
        // must be the last thing in the file.
        std::string copy = text.substr(text.rfind("[[tipper]]"));
        // Changes the first occurrence of the name in the copy. Short name and tips stay the same
        // as the original's; the cases with 21 tippers expect no problem from that.
        copy.replace(copy.find(last_name), last_name.size(), name);
        return text + "\n" + copy;
    };
}

// Writes the list that starts with marker in one line.
Edit one_line(const std::string& marker) {
    // Brings a list into the form where its entries share a line number, so that a message has to
    // name them by position instead.
    return [=](std::string text) {
        const auto start = text.find(marker);
        // The first ] behind the marker ends the list, so no entry may contain one. The bracket
        // itself is outside the part that is rewritten.
        const auto end = text.find(']', start);
        std::string list = text.substr(start, end - start);
        // Line ends go together with their indent of four blanks. This has to come before the next
        // step, which would take the line ends alone and leave the indents in the line.
        list = replace_all("\n    ", "")(list);
        // Takes the line end before the closing bracket, which has no indent behind it.
        list = replace_all("\n", "")(list);
        return text.replace(start, end - start, list);
    };
}

// Used with the accent both as a TOML escape for the file and as the character itself for the
// message expected.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// Drops the text from the first occurrence of marker to the end.
Edit cut_first(const std::string& marker) {
    // The marker's own text goes too. Without the marker, find() gives npos and substr() returns
    // the whole text, so the case would read an unchanged season.
    return [=](const std::string& text) { return text.substr(0, text.find(marker)); };
}

// Appends copies of the last tipper, named "Tipper 1", "Tipper 2", ...
Edit more_tippers(const std::string& last_name, int count) {
    // Adds to the tippers already there: 10 copies make 21 in the scorer season, 8 make 21 in the
    // table season, one more than the 20 allowed.
    return [=](std::string text) {
        for (int i = 1; i <= count; ++i) {
            // The block copied is the last in the text, which from the second round on is the copy
            // made just before. So the name to replace is last_name at first and then "Tipper 1",
            // "Tipper 2" and so on.
            const std::string previous = i == 1 ? last_name : "Tipper " + std::to_string(i - 1);
            text = another_tipper(previous, "Tipper " + std::to_string(i))(text);
        }
        return text;
    };
}

// More club codes for "vereine": C01, C02, ...
std::string codes(int count) {
    // Each code is followed by a comma, so the result can go directly behind the opening bracket,
    // ahead of the existing entries. 49 codes added to the 18 of the season make 67.
    std::string list;
    for (int i = 1; i <= count; ++i) {
        // The zero keeps the codes from 1 to 9 at three characters. count must stay below 100, as
        // C100 would have four and bring a problem of its own.
        list += (i < 10 ? "\"C0" : "\"C") + std::to_string(i) + "\", ";
    }
    return list;
}

// More scorers of club FCB: "Spieler 1", "Spieler 2", ...
std::string scorers(int count) {
    // FCB must be among the clubs of the edited text, or each block would also report an unknown
    // club. 22 blocks added to the 45 scorers of the season make 67, one more than allowed.
    std::string blocks;
    for (int i = 1; i <= count; ++i) {
        // The blank line at the end keeps the blocks apart from each other and from whatever text
        // follows them.
        blocks +=
            "[[torschuetzen]]\nname = \"Spieler " + std::to_string(i) + "\"\nverein = \"FCB\"\n\n";
    }
    return blocks;
}

// The line of the nth occurrence (from 1) of marker in text.
std::size_t line_of(const std::string& text, const std::string& marker, int nth = 1) {
    // Searches the text after the edit, so a marker can be something that the edit itself brought
    // in, and lines that it added or removed are counted rightly.
    std::size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        // The first search starts at 0, the later ones one character behind the last hit, so
        // overlapping occurrences would count too.
        at = text.find(marker, at == std::string::npos ? 0 : at + 1);
        // Reports which marker is missing. An ASSERT macro cannot be used here, because it returns
        // without a value and this function returns one; hence the separate return below.
        EXPECT_NE(at, std::string::npos) << marker << " #" << nth;
        // Leaves before npos is used as an offset into the text. Lines count from 1, so 0 matches
        // none of them.
        if (at == std::string::npos) {
            return 0;
        }
    }
    // Line ends ahead of the marker plus one: a marker in the very first line has none before it
    // and gives 1.
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

// A problem expected on the line of a marker; a "%" in the message stands for the line of an
// earlier marker (the first use of a name).
struct Expected {
    // Must stand on the line reported, but need not be the faulty text. It is sought in the whole
    // edited text, so it has to be long enough not to be met earlier, or nth has to skip the
    // earlier places.
    const char* marker;
    // Counts occurrences in the whole text, not in one list. A club in a tipper's table has
    // already occurred once in the club list, so its first place in the first table is number 2.
    int nth;
    std::string message;
    // Null means that the message names no other line, and a "%" in it is then left as it is.
    const char* earlier = nullptr;
    int earlier_nth = 1;
};

// A row of a case table: an edit of the built-in season and the problems it must bring.
struct Case {
    // Takes any edit and any number of problems. They must be listed in the order of their lines
    // when only is true, since the lists are compared entry by entry.
    Case(const char* what, Edit change, std::vector<Expected> expected, bool only = true)
        : fault(what), edit(std::move(change)), problems(std::move(expected)), only_these(only) {}
    // The first occurrence of from written as to, and the one problem on the line of marker.
    Case(const char* what, const char* from, const char* to, const char* marker,
         std::string message)
        : Case(what, replace_first(from, to), {{marker, 1, std::move(message)}}) {}

    // Shown in a failure message, through SCOPED_TRACE, to tell which row of the table went wrong.
    const char* fault;
    Edit edit;
    std::vector<Expected> problems;
    // With false, the expected problems need only be among those found, in any order. That suits
    // faults with a long tail, such as dropped scorers who are still named in many tips.
    bool only_these;  // false: the file has further problems that follow from these
};

// Turns markers into line numbers once the edited text is known. The order of the entries is kept,
// because the exact comparison depends on it.
Problems expected_problems(const std::string& text, const std::vector<Expected>& expected) {
    Problems problems;
    for (const Expected& e : expected) {
        std::string message = e.message;
        // Replaces just the first "%", so a message can point to one earlier line.
        if (const auto at = message.find('%'); e.earlier != nullptr && at != std::string::npos) {
            message.replace(at, 1, std::to_string(line_of(text, e.earlier, e.earlier_nth)));
        }
        problems.push_back({line_of(text, e.marker, e.nth), message});
    }
    return problems;
}

// Read is the reader to test. Both season readers take the same three arguments, so one loop
// serves both tables of cases.
template <typename Read>
void check_cases(std::string_view built_in, const std::vector<Case>& cases, Read read) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts from a fresh copy of the built-in season, so no edit carries over to
        // the next case.
        const std::string text = c.edit(std::string(built_in));
        Problems problems;
        // The third argument is written out because a function handed over as a value loses its
        // default arguments. With required, a file without tippers has a problem, which the "no
        // tipper" case relies on.
        read(text, problems, season::Tippers::required);
        const Problems expected = expected_problems(text, c.problems);
        // The exact comparison also fails for a problem too many, so a reader that reports
        // consequences of a fault as further faults is noticed.
        if (c.only_these) {
            EXPECT_EQ(problems, expected);
        } else {
            for (const Problem& problem : expected) {
                EXPECT_NE(std::find(problems.begin(), problems.end(), problem), problems.end())
                    << problem.line << ": " << problem.message;
            }
        }
    }
}

// The ground the case tables stand on: a problem in an unedited season would turn up in the cases
// too and make each exact comparison fail.
TEST(SeasonCheck, TheBuiltInSeasonsAreSound) {
    Problems problems;
    season::read_scorer_season(scorertip::built_in_season, problems);
    EXPECT_EQ(problems, Problems{});
    season::read_table_season(tabletip::built_in_season, problems);
    EXPECT_EQ(problems, Problems{});
}

// The keys both season files share are read by one table: each of them is known to both
// programs and checked by both alike, so a value of the wrong kind is reported at its line, the
// same way in either file.
TEST(SeasonCheck, EverySharedKeyIsCheckedAlikeByBothPrograms) {
    // The keys come from the table the readers use, so a key added there is tested here without a
    // new case.
    for (const std::string_view key : season::season_key_names()) {
        SCOPED_TRACE(std::string(key));
        // 1.5 is well-formed TOML but the right kind of value for none of these keys. The test
        // relies on that; a shared key that took fractions would need another value.
        const std::string line = std::string(key) + " = 1.5\n";
        Problems scorer;
        Problems table;
        season::read_scorer_season(line + std::string(scorertip::built_in_season), scorer);
        season::read_table_season(line + std::string(tabletip::built_in_season), table);
        // Two empty lists would be equal as well, so the next comparison proves nothing unless a
        // problem was found.
        ASSERT_FALSE(scorer.empty());
        // Compares lines and wording, so the programs may not differ even in how they phrase the
        // message.
        EXPECT_EQ(scorer, table);
        for (const Problem& problem : scorer) {
            EXPECT_EQ(problem.line, 1u);
            EXPECT_EQ(problem.message.find("unbekannter Schlüssel"), std::string::npos);
        }
    }
}

// Rows mostly change one thing and expect exactly the problems listed. The numbers in the messages
// follow from the edit. In the UTF-8 row nine characters stand before the bad byte (name, blank,
// =, blank, quote, R), hence column 10. The row with accents has 4 letters and 128 accents of two
// bytes, 4 + 256 = 260 bytes, and its quote stops at 60 characters: 4 letters and 56 accents.
TEST(SeasonCheck, ScorerSeasonFaultsAreNamedWithTheirLines) {
    const std::vector<Case> cases = {
        {"invalid UTF-8: Latin-1 umlauts",
         replace_first("name = \"R\u00f6\u00dfler\"", "name = \"R\xF6\xDFler\""),
         {{"name = \"R\xF6", 1,
           "kein UTF-8 (Byte 0xF6 in Spalte 10); die Datei als UTF-8 speichern"}}},
        {"an unknown key, the known one then missing",
         replace_first("tips = [", "tipps = ["),
         {{"[[tipper]]", 1, "\"tips\" fehlt"},
          {"tipps = [", 1,
           "unbekannter Schlüssel \"tipps\" (bekannt: name, kurz, tips, eintritt)"}}},
        {"an unknown key at the top",
         replace_first("vereine = [", "sasion = \"2026\"\nvereine = ["),
         {{"sasion = ", 1,
           "unbekannter Schlüssel \"sasion\" (bekannt: vereine, torschuetzen, tipper, saison, "
           "tippschein_an, seite, liga, liga_saison, zuordnung, tippschluss, erwartet, "
           "nachzuegler)"}}},
        {"a season name that is no text",
         replace_first("vereine = [", "saison = 2026\nvereine = ["),
         {{"saison = 2026", 1, "\"saison\" muss ein Text sein, nicht eine Zahl"}}},
        {"an address that would add to the mail",
         replace_first("vereine = [", "tippschein_an = \"a@b.de?bcc=x@y.de\"\nvereine = ["),
         {{"tippschein_an = ", 1,
           "\"tippschein_an\" \"a@b.de?bcc=x@y.de\" ist keine Mail-Adresse; so schreiben: "
           "tippschein_an = \"tipps@example.org\""}}},
        {"a page address that is not https",
         replace_first("vereine = [", "seite = \"http://tipp.example/tortip.html\"\nvereine = ["),
         {{"seite = ", 1,
           "\"seite\" muss eine Adresse sein, die mit https:// beginnt, höchstens 2000 Zeichen "
           "ohne Leerzeichen, Anführungszeichen und spitze Klammern"}}},
        {"a page address with a blank and markup",
         replace_first("vereine = [", "seite = \"https://tipp.example/<b> x.html\"\nvereine = ["),
         {{"seite = ", 1,
           "\"seite\" muss eine Adresse sein, die mit https:// beginnt, höchstens 2000 Zeichen "
           "ohne Leerzeichen, Anführungszeichen und spitze Klammern"}}},
        {"a page address with a C1 control and a mail address with a bidi override",
         replace_first("vereine = [",
                       "seite = \"https://tipp.example/\\u009b2J\"\ntippschein_an = "
                       "\"a\\u202e@b.de\"\nvereine = ["),
         {{"seite = ", 1,
           "\"seite\" muss eine Adresse sein, die mit https:// beginnt, höchstens 2000 Zeichen "
           "ohne Leerzeichen, Anführungszeichen und spitze Klammern"},
          {"tippschein_an = ", 1,
           "\"tippschein_an\" \"aU+202E@b.de\" ist keine Mail-Adresse; so schreiben: "
           "tippschein_an = \"tipps@example.org\""}}},
        {"a page address that is a number",
         replace_first("vereine = [", "seite = 1\nvereine = ["),
         {{"seite = ", 1, "\"seite\" muss ein Text sein, nicht eine Zahl"}}},
        {"a number for a text",
         replace_first("verein = \"FCB\"", "verein = 1"),
         {{"verein = 1", 1, "\"verein\" muss ein Text sein, nicht eine Zahl"}}},
        {"a number in a list of texts",
         replace_first("    \"BVB\",", "    42,"),
         {{"    42,", 1, "jeder Eintrag von \"vereine\" muss ein Text sein, nicht eine Zahl"}}},
        {"a text where a list belongs",
         replace_first("vereine = [", "vereine = \"FCB\"\nalt = ["),
         {{"vereine = ", 1, "\"vereine\" muss eine Liste von Texten sein, nicht ein Text"},
          {"alt = [", 1,
           "unbekannter Schlüssel \"alt\" (bekannt: vereine, torschuetzen, tipper, saison, "
           "tippschein_an, seite, liga, liga_saison, zuordnung, tippschluss, erwartet, "
           "nachzuegler)"}}},
        {"no club",
         replace_first("vereine = [", "vereine = []\nalt = ["),
         {{"vereine = []", 1, "1 bis 66 Vereine nötig, 0 angegeben"},
          {"alt = [", 1,
           "unbekannter Schlüssel \"alt\" (bekannt: vereine, torschuetzen, tipper, saison, "
           "tippschein_an, seite, liga, liga_saison, zuordnung, tippschluss, erwartet, "
           "nachzuegler)"}}},
        {"the league's keys and mapping of another form",
         [](const std::string& text) {
             return "liga = \"bl 1\"\nliga_saison = 26\n" + text +
                    "[[zuordnung]]\nvereine.\"FCB\" = \"40\"\ntorschuetzen.\"R\u00f6\u00dfler\" = "
                    "0\nspieler.x = 1\n";
         },
         {{"liga = ", 1,
           "\"liga\" \"bl 1\" ist kein Kürzel einer Liga; so schreiben: liga = \"bl1\""},
          {"liga_saison = ", 1,
           "\"liga_saison\" ist das Jahr, in dem die Saison beginnt; so schreiben: "
           "liga_saison = 2026"},
          {"vereine.\"FCB\"", 1, "Zuordnung von \"FCB\": eine Nummer der Liga ab 1, nicht so"},
          {"torschuetzen.", 1,
           "Zuordnung von \"R\u00f6\u00dfler\": eine Nummer der Liga ab 1, nicht 0"},
          {"spieler.x", 1, "unbekannter Schlüssel \"spieler\" (bekannt: vereine, torschuetzen)"}}},
        {"67 clubs",
         replace_first("vereine = [", "vereine = [" + codes(49)),
         {{"vereine = [", 1, "1 bis 66 Vereine nötig, 67 angegeben"}}},
        {"a club dropped, and its scorers",
         replace_first("    \"HSV\",\n", ""),
         {{"verein = \"HSV\"", 1, "unbekannter Verein \"HSV\", nicht in \"vereine\""},
          {"verein = \"HSV\"", 2, "unbekannter Verein \"HSV\", nicht in \"vereine\""}}},
        {"19 scorers, and the tips for those dropped",
         [](std::string text) {
             // Cuts from this scorer's block up to the comment that opens the tippers, which
             // leaves 12 scorers. The tips still name those cut, so the row ends with false and
             // the further problems are let through.
             const auto first = text.find("[[torschuetzen]]\nname = \"Mbaye\"");
             // The second argument of erase() is a length, not an end position, hence the
             // difference.
             return text.erase(first, text.find("# Die Tipper") - first);
         },
         {{"[[torschuetzen]]\nname", 1, "20 bis 66 Torschützen nötig, 12 angegeben"}},
         false},
        {"67 scorers",
         replace_first("# Die Tipper", scorers(22) + "# Die Tipper"),
         {{"[[torschuetzen]]\nname", 1, "20 bis 66 Torschützen nötig, 67 angegeben"}}},
        {"no tipper",
         cut_first("[[tipper]]"),
         {{"# Die Saison von VINDEL01", 1, "\"tipper\" fehlt"}}},
        {"21 tippers",
         more_tippers("Petra Sauerland", 10),
         {{"[[tipper]]", 1, "1 bis 20 Tipper nötig, 21 angegeben"}}},
        {"21 tips",
         replace_first("tips = [", "tips = [\n    \"Ostrowski\","),
         {{"tips = [", 1, "20 Tips nötig, 21 angegeben"}}},
        {"19 tips",
         replace_first("    \"Okafor\",\n", ""),
         {{"tips = [", 3, "20 Tips nötig, 19 angegeben"}}},
        {"a scorer name of 14 characters",
         replace_all("\"Kaltenbrunner\"", "\"Kaltenbrunnerr\""),
         {{"name = \"Kaltenbrunnerr\"", 1,
           "Name \"Kaltenbrunnerr\" hat 14 Zeichen, höchstens 13 erlaubt"}}},
        {"an empty scorer name",
         replace_all("\"Baumann\"", "\"\""),
         {{"name = \"\"", 1, "Name ist leer"}}},
        {"tipper names of only blanks, no-break spaces or invisible characters",
         [](std::string text) {
             // Three kinds of emptiness, one for each tipper: plain blanks, no-break spaces, and
             // invisible characters (soft hyphen, zero width space, byte order mark). The edits
             // run one after the other on the same text. The expected problems stand in the order
             // of the blocks in the file, which is the reverse of the order of the edits.
             text = replace_all("\"Achim Wendt\"", "\"   \"")(std::move(text));
             text = replace_all("\"Bernd Gro\u00df\"", "\"\u00a0 \u00a0\"")(std::move(text));
             return replace_all("\"Klaus-Dieter Raab\"", "\"\u00ad\u200b\ufeff\"")(std::move(text));
         },
         {{"name = \"\u00ad", 1, "Name ist leer (nur Leerzeichen oder unsichtbare Zeichen)"},
          {"name = \"\u00a0", 1, "Name ist leer (nur Leerzeichen oder unsichtbare Zeichen)"},
          {"name = \"   \"", 1, "Name ist leer (nur Leerzeichen oder unsichtbare Zeichen)"}}},
        {"a tipper and a scorer named with blanks around, compared without them",
         [](std::string text) {
             // The new name has a blank in front and a no-break space behind, and still counts as
             // the same as that of the later tipper. It is this later block that is reported, with
             // the line of the edited one as the earlier use.
             text = replace_first("name = \"Bernd Gro\u00df\"",
                                  "name = \" Achim Wendt\u00a0\"")(std::move(text));
             // The tips name him without the blank the scorer's block has.
             return replace_first("name = \"Baumann\"", "name = \"Baumann  \"")(std::move(text));
         },
         {{"name = \"Achim Wendt\"", 1, "Tipper \"Achim Wendt\" steht schon in Zeile %",
           "name = \" Achim Wendt"}}},
        {"a name of 10,000 characters, quoted with its first 60",
         replace_all("\"Klaus-Dieter Raab\"", "\"" + std::string(10000, 'x') + "\""),
         {{"xxxxxxxx", 1,
           "Name \"" + std::string(60, 'x') + "…\" hat 10000 Zeichen, höchstens 20 erlaubt"}}},
        {"a tipper name of 21 characters",
         replace_all("\"Klaus-Dieter Raab\"", "\"Klaus-Dieter Raabeeee\""),
         {{"Raabeeee", 1, "Name \"Klaus-Dieter Raabeeee\" hat 21 Zeichen, höchstens 20 erlaubt"}}},
        {"a club code of 4 letters",
         replace_all("\"BOC\"", "\"BOCH\""),
         {{"\"BOCH\"", 1,
           "Vereinskürzel \"BOCH\" muss aus 2 oder 3 Buchstaben oder Ziffern bestehen"}}},
        {"a club code of 1 letter",
         replace_all("\"SC\"", "\"S\""),
         {{"\"S\"", 1, "Vereinskürzel \"S\" muss aus 2 oder 3 Buchstaben oder Ziffern bestehen"}}},
        {"a short name with a dot",
         replace_all("kurz = \"Uwe\"", "kurz = \"U.\""),
         {{"kurz = \"U.\"", 1,
           "Kürzel \"U.\" muss aus 2 oder 3 Buchstaben oder Ziffern bestehen"}}},
        {"a character that code page 437 lacks, even without its accent",
         replace_all("\"Coric\"", "\"\u0106ori\u0107\u26bd\""),
         {{"name = \"\u0106", 1,
           "Name \"\u0106ori\u0107\u26bd\": das Zeichen \u201e\u26bd\u201c (U+26BD SOCCER BALL) "
           "gibt es in Codepage 437 nicht, auch nicht ohne Akzent"}}},
        {"a name of 14 characters once its letters are in code page 437",
         replace_all("\"Kaltenbrunner\"", "\"\u0141ukaszewiczowa\""),
         {{"name = \"\u0141", 1,
           "Name \"\u0141ukaszewiczowa\" hat 14 Zeichen (als \"Lukaszewiczowa\"), höchstens 13 "
           "erlaubt"}}},
        {"a control character",
         replace_all("\"van Deelen\"", "\"van\\tDeelen\""),
         {{"name = \"van\\t", 1, "Name enthält ein Steuerzeichen (U+0009)"}}},
        {"a name of four letters and 128 combining accents, beyond the history's 255 bytes",
         replace_all("\"Klaus-Dieter Raab\"", "\"Raab" + repeated("\\u0301", 128) + "\""),
         {{"Raab\\u0301", 1,
           "Name \"Raab" + repeated("\u0301", 56) +
               "…\" hat als UTF-8 260 Bytes, höchstens 255 erlaubt (Akzente und unsichtbare "
               "Zeichen zählen mit)"}}},
        {"a bidi override in a name",
         replace_all("\"Klaus-Dieter Raab\"", "\"Klaus\\u202eDieter\""),
         {{"Klaus\\u202e", 1, "Name enthält ein Richtungszeichen (U+202E)"}}},
        {"a bidi isolate in the season's name",
         replace_first("vereine = [", "saison = \"2026\u2067\"\nvereine = ["),
         {{"saison = ", 1, "Saisonname enthält ein Richtungszeichen (U+2067)"}}},
        {"a tipper's name in Cyrillic letters that look like another's",
         replace_all("\"Achim Wendt\"", "\"\u0412ernd Gro\u00df\""),
         {{"name = \"\u0412ernd", 1,
           "Tipper \"\u0412ernd Gro\u00df\" sieht aus wie Bernd Gro\u00df (Zeile %) und ist doch "
           "ein anderer Name (darin \u201e\u0412\u201c (U+0412 CYRILLIC CAPITAL LETTER VE)); "
           "einen Namen wählen, der anders aussieht",
           "name = \"Bernd Gro\u00df\""}}},
        {"a tipper's name in Latin letters that look like an earlier one in Cyrillic",
         [](std::string text) {
             // This edit must come first. The other way round, the second tipper would already be
             // called Bernd as well, both would get the Cyrillic letter, and the case would show a
             // plain duplicate instead of two names that look alike.
             text = replace_all("\"Bernd Gro\u00df\"", "\"\u0412ernd Gro\u00df\"")(std::move(text));
             // Now the later name is the one in Latin letters. The message therefore points at the
             // odd letter in the earlier name ("dort"), where the case before finds it in the name
             // reported ("darin").
             return replace_all("\"Achim Wendt\"", "\"Bernd Gro\u00df\"")(std::move(text));
         },
         {{"name = \"Bernd Gro\u00df\"", 1,
           "Tipper \"Bernd Gro\u00df\" sieht aus wie \u0412ernd Gro\u00df (Zeile %) und ist doch "
           "ein anderer Name (dort \u201e\u0412\u201c (U+0412 CYRILLIC CAPITAL LETTER VE)); "
           "einen Namen wählen, der anders aussieht",
           "name = \"\u0412ernd"}}},
        {"a scorer twice, and the tip for the one renamed",
         replace_first("name = \"Brandl\"", "name = \"Brandtner\""),
         {{"name = \"Brandtner\"", 2, "Torschütze \"Brandtner\" steht schon in Zeile %",
           "name = \"Brandtner\""},
          {"    \"Brandl\",", 1,
           "unbekannter Torschütze \"Brandl\", nicht unter [[torschuetzen]]"}}},
        {"a club code twice",
         replace_all("\"SVW\"", "\"FCB\""),
         {{"    \"FCB\",", 2, "Verein \"FCB\" steht schon in Zeile %", "    \"FCB\","}}},
        {"a club code twice in a list of one line",
         [](std::string text) {
             // With the list in one line, both codes have the same line number, so the message
             // tells them apart by position: 13 and 1.
             text = one_line("vereine = [")(std::move(text));
             // Also changes the scorers of the renamed club, so that their blocks do not name a
             // club that is gone.
             return replace_all("\"SVW\"", "\"FCB\"")(std::move(text));
         },
         {{"vereine = [", 1, "Verein \"FCB\" an Stelle 13 steht schon an Stelle 1"}}},
        {"a tipper twice",
         replace_all("\"Bernd Gro\u00df\"", "\"Achim Wendt\""),
         {{"name = \"Achim Wendt\"", 2, "Tipper \"Achim Wendt\" steht schon in Zeile %",
           "name = \"Achim Wendt\""}}},
        {"an unknown tip",
         replace_first("    \"Ferreira\",", "    \"Ferriera\","),
         {{"\"Ferriera\"", 1,
           "unbekannter Torschütze \"Ferriera\", nicht unter [[torschuetzen]]"}}},
        {"a scorer twice in one tip list",
         replace_first("    \"Ferreira\",", "    \"Lindqvist\","),
         {{"    \"Lindqvist\",", 2,
           "\"Lindqvist\" steht zweimal in dieser Tipliste (schon in Zeile %)",
           "    \"Lindqvist\","}}},
        {"an unknown club code",
         replace_first("verein = \"HSV\"", "verein = \"HSW\""),
         {{"\"HSW\"", 1, "unbekannter Verein \"HSW\", nicht in \"vereine\""}}},
        {"every problem of the file in one go, in the order of the lines",
         [](std::string text) {
             // The inner edit runs first, but the two touch different blocks and could be swapped.
             // Scorers stand before tippers in the file, hence the order expected; the reader has
             // to go on after the first problem to find the second.
             return replace_first("kurz = \"HK\"", "kurz = \"H\"")(
                 replace_first("verein = \"FCB\"", "verein = \"XYZ\"")(std::move(text)));
         },
         {{"\"XYZ\"", 1, "unbekannter Verein \"XYZ\", nicht in \"vereine\""},
          {"kurz = \"H\"", 1, "Kürzel \"H\" muss aus 2 oder 3 Buchstaben oder Ziffern bestehen"}}},
    };
    // The edits search for literal names of this season, so renaming a scorer, club or tipper
    // there means changing the rows that use him.
    check_cases(scorertip::built_in_season, cases, season::read_scorer_season);
}

// The counterpart for the table season, where a tipper predicts the order of the clubs. A club
// that is missing is reported on the line where the table begins, as it has no line of its own; a
// doubled one is reported where it stands the second time. So a replaced club brings two problems,
// the missing one first.
TEST(SeasonCheck, TableSeasonFaultsAreNamedWithTheirLines) {
    // Counting the occurrences of "FC Lindenau": number 1 is in the club list, number 2 in the
    // first tipper's table and number 3 the place the edit adds there. The message is therefore
    // expected at 3 and names the line of 2. With a third entry in the same table there is still
    // one message, at the same place, saying "dreimal".
    const std::vector<Case> cases = {
        {"an unknown key",
         replace_first("tabelle = [", "tabele = ["),
         {{"[[tipper]]", 1, "\"tabelle\" fehlt"},
          {"tabele", 1,
           "unbekannter Schlüssel \"tabele\" (bekannt: name, kurz, tabelle, eintritt)"}}},
        {"21 clubs, the new ones missing from every table",
         replace_first("vereine = [",
                       "vereine = [\n    \"FC Neustadt\",\n    \"FC Altdorf\",\n    \"FC Ried\","),
         {{"vereine = [", 1, "2 bis 20 Vereine nötig, 21 angegeben"},
          {"tabelle = [", 1, "Verein \"FC Neustadt\" fehlt in dieser Tabelle"},
          {"tabelle = [", 13, "Verein \"FC Ried\" fehlt in dieser Tabelle"}},
         false},
        {"1 club",
         replace_first("vereine = [", "vereine = [\"FC Ried\"]\nalt = ["),
         {{"vereine = [", 1, "2 bis 20 Vereine nötig, 1 angegeben"},
          {"    \"FC Lindenau\",", 2, "unbekannter Verein \"FC Lindenau\", nicht in \"vereine\""}},
         false},
        {"21 tippers",
         more_tippers("Waltraud Overbeck", 8),
         {{"[[tipper]]", 1, "1 bis 20 Tipper nötig, 21 angegeben"}}},
        {"a club name of 21 characters",
         replace_all("\"Alemannia Wasserau\"", "\"Alemannia Wasserauen\u00df\""),
         {{"    \"Alemannia Wasserauen", 1,
           "Vereinsname \"Alemannia Wasserauenß\" hat 21 Zeichen, höchstens 20 erlaubt"}}},
        {"a tipper name of 21 characters",
         replace_all("\"Waltraud Overbeck\"", "\"Waltraud Overbeck-Alt\""),
         {{"Overbeck-Alt", 1,
           "Name \"Waltraud Overbeck-Alt\" hat 21 Zeichen, höchstens 20 erlaubt"}}},
        {"a club name twice, reported once (not as missing from every table)",
         replace_all("\"SG \u00d6hringsfeld\"", "\"FC Lindenau\""),
         {{"    \"FC Lindenau\",", 2, "Verein \"FC Lindenau\" steht schon in Zeile %",
           "    \"FC Lindenau\","}}},
        {"a club name twice in a list of one line",
         [](std::string text) {
             // The inner call puts the list into one line first, then the last club is renamed.
             // Both uses share a line, so positions 18 and 1 are named.
             return replace_all("\"SG \u00d6hringsfeld\"",
                                "\"FC Lindenau\"")(one_line("vereine = [")(std::move(text)));
         },
         {{"vereine = [", 1, "Verein \"FC Lindenau\" an Stelle 18 steht schon an Stelle 1"}}},
        {"a club twice in a predicted table, so another is missing",
         replace_first("    \"TuS Oberwald\",\n    \"Borussia",
                       "    \"FC Lindenau\",\n    \"Borussia"),
         {{"tabelle = [", 1, "Verein \"TuS Oberwald\" fehlt in dieser Tabelle"},
          {"    \"FC Lindenau\",", 3,
           "\"FC Lindenau\" steht zweimal in dieser Tabelle (schon in Zeile %)",
           "    \"FC Lindenau\",", 2}}},
        {"a club three times in a predicted table, named once",
         replace_first("    \"TuS Oberwald\",\n    \"Borussia Hagenau\",",
                       "    \"FC Lindenau\",\n    \"FC Lindenau\","),
         {{"tabelle = [", 1, "Verein \"TuS Oberwald\" fehlt in dieser Tabelle"},
          {"tabelle = [", 1, "Verein \"Borussia Hagenau\" fehlt in dieser Tabelle"},
          {"    \"FC Lindenau\",", 3,
           "\"FC Lindenau\" steht dreimal in dieser Tabelle (schon in Zeile %)",
           "    \"FC Lindenau\",", 2}}},
        {"a club missing from a predicted table",
         replace_first("    \"1. FC Seestadt\",\n]", "]"),
         {{"tabelle = [", 1, "Verein \"1. FC Seestadt\" fehlt in dieser Tabelle"}}},
        {"an unknown club in a predicted table",
         replace_first("    \"1. FC Seestadt\",\n]", "    \"1. FC Seestad\",\n]"),
         {{"tabelle = [", 1, "Verein \"1. FC Seestadt\" fehlt in dieser Tabelle"},
          {"Seestad\"", 1, "unbekannter Verein \"1. FC Seestad\", nicht in \"vereine\""}}},
    };
    // The same loop as for the scorer season, with the other text and the other reader.
    check_cases(tabletip::built_in_season, cases, season::read_table_season);
}

// The reader's syntax errors as the organiser reads them: what is wrong at which column and what
// to write instead, for the faults that people make when they edit the file.
TEST(SeasonCheck, SyntaxErrorsAreNamedInGerman) {
    // The marker stands on the line reported.
    const std::vector<Case> cases = {
        {"an unclosed quote", "name = \"Brandtner\"", "name = \"Brandtner", "name = \"Brandtner",
         "Syntaxfehler in Spalte 18: ein Text ohne schließendes Anführungszeichen; den Text in "
         "derselben Zeile mit \" beenden"},
        {"typographic quotes", "name = \"Mbaye\"", "name = \u201eMbaye\u201c", "name = \u201e",
         "Syntaxfehler in Spalte 8: typografische Anführungszeichen; Texte in gerade "
         "Anführungszeichen setzen: name = \"Mensah\""},
        {"typographic quotes in a list", "    \"BVB\",", "    \u201cBVB\u201d,", "    \u201cBVB",
         "Syntaxfehler in Spalte 5: typografische Anführungszeichen; Texte in gerade "
         "Anführungszeichen setzen: name = \"Mensah\""},
        {"a comma missing in a list", "    \"BVB\",", "    \"BVB\"", "    \"B04\",",
         "Syntaxfehler in Spalte 5: in der Liste fehlt ein Komma oder die schließende ]; "
         "Einträge mit , trennen und die Liste mit ] schließen"},
        {"the last list not closed", "    \"Reichardt\",\n    \"J\u00e4ckel\",\n]\n",
         "    \"Reichardt\",\n    \"J\u00e4ckel\", # zuletzt\n", "# zuletzt",
         "Syntaxfehler in Spalte 25: die Liste wird nicht geschlossen; sie mit ] beenden"},
        {"a ] missing in a table header", "[[torschuetzen]]\nname = \"Mbaye\"",
         "[[torschuetzen]\nname = \"Mbaye\"", "[[torschuetzen]\nname = \"Mbaye",
         "Syntaxfehler in Spalte 16: im Tabellenkopf fehlt die schließende ]; [[torschuetzen]] "
         "oder [[tipper]] schreiben"},
        {"an umlaut in a table header", "[[torschuetzen]]\nname = \"Mbaye\"",
         "[[torsch\u00fctzen]]\nname = \"Mbaye\"", "[[torsch\u00fc",
         "Syntaxfehler in Spalte 9: im Tabellennamen steht \u201e\u00fc\u201c (U+00FC LATIN SMALL "
         "LETTER U WITH DIAERESIS); Tabellennamen schreiben Umlaute aus: [[torschuetzen]] (ue "
         "für ü)"},
        {"a key twice", "name = \"Mbaye\"\n", "name = \"Mbaye\"\nname = \"Mbaye\"\n",
         "name = \"Mbaye\"\nverein",
         "Syntaxfehler in Spalte 8: der Schlüssel \"name\" steht zweimal in diesem Eintrag; einen "
         "davon entfernen (ein neuer Eintrag beginnt mit seiner Zeile [[...]])"},
        {"a value of no known type", "name = \"Mbaye\"", "name = Mbaye", "name = Mbaye",
         "Syntaxfehler in Spalte 8: ein Wert, der weder Text noch Zahl noch Liste ist; Texte in "
         "gerade Anführungszeichen setzen (\"...\"), Listen in [ ]"},
        {"a value missing", "name = \"Mbaye\"", "name =", "name =\n",
         "Syntaxfehler in Spalte 7: nach dem = fehlt der Wert; z. B. name = \"Mensah\" schreiben"},
        {"an = missing", "name = \"Mbaye\"", "name \"Mbaye\"", "name \"Mbaye",
         "Syntaxfehler in Spalte 6: nach dem Schlüssel fehlt das =; Schlüssel = Wert schreiben, "
         "z. B. name = \"Mensah\""},
        {"two commas", "    \"BVB\",", "    \"BVB\",,", "    \"BVB\",,",
         "Syntaxfehler in Spalte 11: zwei Kommas ohne Eintrag dazwischen in der Liste; eines "
         "entfernen"},
        {"[tipper] for [[tipper]], the next [[tipper]] then refused",
         "[[tipper]]\nname = \"Heinz K", "[tipper]\nname = \"Heinz K", "[[tipper]]",
         "Syntaxfehler in Spalte 1: \"tipper\" ist oben schon anders festgelegt; jede Liste nur in "
         "einer Form schreiben, als [[tipper]] für jeden Eintrag oder als tipper = [...]"},
        {"a no-break space before the =", "name = \"Mbaye\"", "name\u00a0= \"Mbaye\"",
         "name\u00a0=",
         "Syntaxfehler in Spalte 5: U+00A0 (NO-BREAK SPACE) zwischen Schlüssel, = und Wert; dort "
         "gewöhnliche Leerzeichen schreiben"},
        {"a blank inside [[", "[[tipper]]\nname = \"Heinz K", "[ [tipper]]\nname = \"Heinz K",
         "[ [tipper]]",
         "Syntaxfehler in Spalte 3: [[ und ]] ohne Leerzeichen dazwischen schreiben: "
         "[[tipper]]"},
        {"an umlaut as a key at the top", "vereine = [", "\u00e4 = 1\nvereine = [", "\u00e4 = 1",
         "Syntaxfehler in Spalte 1: ein Schlüssel mit \u201e\u00e4\u201c (U+00E4 LATIN SMALL "
         "LETTER A WITH DIAERESIS); Schlüssel schreiben Umlaute aus (ue für ü) und bestehen aus "
         "Buchstaben, Ziffern, - und _"},
        // toml++ 3.3.0's test for blanks beyond ASCII has no answer for most characters (it
        // reaches its unreachable end); such a character outside a text is still named.
        {"a letter behind a text", "verein = \"FCB\"", "verein = \"FCB\" \u00df",
         "verein = \"FCB\" ",
         "Syntaxfehler in Spalte 16: hinter dem Wert steht noch \u201e\u00df\u201c (U+00DF LATIN "
         "SMALL LETTER SHARP S); jeder Schlüssel = Wert auf eine eigene Zeile, Kommentare mit # "
         "beginnen"},
        {"a CJK comma behind a text", "kurz = \"HK\"", "kurz = \"HK\"\u3001", "kurz = \"HK\"",
         "Syntaxfehler in Spalte 12: hinter dem Wert steht noch \u201e\u3001\u201c (U+3001 "
         "IDEOGRAPHIC COMMA); jeder Schlüssel = Wert auf eine eigene Zeile, Kommentare mit # "
         "beginnen"},
        {"an escape character behind a text", "kurz = \"HK\"", "kurz = \"HK\"\x1b]0;x\x07",
         "kurz = \"HK\"",
         "Syntaxfehler in Spalte 12: hinter dem Wert steht noch U+001B; jeder Schlüssel = Wert "
         "auf eine eigene Zeile, Kommentare mit # beginnen"},
    };
    // Exactly one problem is expected per row, even where the damage affects later lines. The line
    // reported can lie behind the edit: without the comma after "BVB" the list is still fine up to
    // that line's end, and the fault shows at column 5 of the next, where another entry begins.
    // For the unclosed quote, name = "Brandtner has 17 characters, so the closing quote is missed
    // in column 18.
    check_cases(scorertip::built_in_season, cases, season::read_scorer_season);
}

// A name, tip or key is quoted in a message as written, but what would act on the terminal
// (an escape sequence that retitles it, a bidi control that turns the line) shows as U+XXXX.
TEST(SeasonCheck, OutsideTextIsQuotedInert) {
    // The marker stands on the line reported.
    const std::vector<Case> cases = {
        {"an escape sequence in a tip", "    \"Ferreira\",", "    \"\\u001b]0;owned\\u0007\",",
         "owned", "unbekannter Torschütze \"U+001B]0;ownedU+0007\", nicht unter [[torschuetzen]]"},
        {"a C1 control in a club code", "verein = \"HSV\"", "verein = \"\\u009b31m\"", "31m",
         "unbekannter Verein \"U+009B31m\", nicht in \"vereine\""},
        {"bidi controls in a tip", "    \"Ferreira\",", "    \"\u202earierreF\u2066x\u2069\",",
         "arierreF",
         "unbekannter Torschütze \"U+202EarierreFU+2066xU+2069\", nicht unter [[torschuetzen]]"},
        {"a combining accent and a zero width space in an unknown tip, named", "    \"Ferreira\",",
         "    \"Ferreira\u0301\u200b\",", "    \"Ferreira\u0301",
         "unbekannter Torschütze \"Ferreira\u0301\u200b\", nicht unter [[torschuetzen]] (darin "
         "U+0301 COMBINING ACUTE ACCENT, U+200B ZERO WIDTH SPACE)"},
        {"a bidi control in a quoted key", "vereine = [", "\"\u202atips\" = 1\nvereine = [",
         "tips\" = 1",
         "unbekannter Schlüssel \"U+202Atips\" (bekannt: vereine, torschuetzen, tipper, saison, "
         "tippschein_an, seite, liga, liga_saison, zuordnung, tippschluss, erwartet, nachzuegler)"},
    };
    // The markers are taken from the harmless part of each text, such as "owned" or "31m", since
    // the file holds the escape or control character and the message its U+ form. An accent and a
    // zero width space do not act on the terminal; they stay in the quote and are named behind it,
    // as the tip would otherwise look just like the known scorer.
    check_cases(scorertip::built_in_season, cases, season::read_scorer_season);
}

}  // namespace
