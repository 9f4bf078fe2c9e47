#include "common/phone_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/history.h"
#include "runtime/run_time_error.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "scorertip/phone_view.h"
#include "scorertip/scoring.h"
#include "season/scorer_season.h"
#include "season/table_season.h"
#include "support/pool_seasons.h"
#include "support/scripted_console.h"
#include "support/tied_scorer_pool.h"
#include "support/working_directory.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "tabletip/phone_view.h"
#include "tabletip/scoring.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScriptedConsole;
using testing_support::WorkingDirectory;
namespace keys = testing_support::keys;

// The path is relative, so the result depends on which WorkingDirectory is in force at the call.
std::string site(const std::string& name) { return WorkingDirectory::read("D/HTML/" + name); }

// Runs a program's page command as the main menu does, with Enter and a typed date.
void write_pages(void (*command)(), const std::string& date) {
    // Both key bytes are globals that would otherwise keep the last test's values; 13 in both is
    // what the menu leaves after Enter.
    toolkit::key_char = '\r';
    toolkit::key_code = '\r';
    ScriptedConsole console;
    // Queued before the command starts, since the command asks for the date while it runs.
    console.type(date + keys::enter);
    command();
}

// The text between the first start after from and the end after it.
std::string between(const std::string& text, const std::string& start, const std::string& end,
                    std::size_t from = 0) {
    // Both markers are part of the result: with "[" and "]", the text "x[ab]y" gives begin 1,
    // finish 4 and a length of 4 + 1 - 1, so "[ab]". A missing start marks the test as failed and
    // gives an empty string, so the test goes on; a missing end gives the rest of the text.
    const auto begin = text.find(start, from);
    if (begin == std::string::npos) {
        ADD_FAILURE() << "not found: " << start;
        return {};
    }
    const auto finish = text.find(end, begin + start.size());
    return text.substr(
        begin, finish == std::string::npos ? std::string::npos : finish + end.size() - begin);
}

// The body rows of the tables of a section, one line each.
std::vector<std::string> rows_of(const std::string& section) {
    std::vector<std::string> rows;
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("<tr>") || line.starts_with("<tr id=")) {
            rows.push_back(line);
        }
    }
    return rows;
}

// The last line the organiser was told through the pool's log, without its time; none when
// nothing was told.
std::optional<std::string> told(const std::string& log) {
    if (!fs::exists(log)) {
        return std::nullopt;
    }
    std::string text = WorkingDirectory::read(log);
    std::istringstream lines(text);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        last = line;
    }
    // "YYYY-MM-DD HH:MM:SS " before the line.
    return last.size() > 20 ? std::optional(last.substr(20)) : std::nullopt;
}

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    // The search goes on one character after the last match, not after its end, so overlapping
    // matches would count separately.
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

std::string standings(const std::string& page) {
    return between(page, "<section aria-labelledby=\"rangliste\">", "</section>");
}

// A tipper's own figures, the row under his own in the standings.
std::string own_figures(const std::string& page, const std::string& tipper) {
    return between(
        page,
        "<tr class=\"own-figures\"><td colspan=\"6\"><p class=\"own-title\">Die Zahlen von " +
            tipper,
        "</tr>");
}

// A line of the standings: the tipper's anchor, the place shown, the name (a link to his own
// view), the points, the trend, the points since the snapshot before and his matchday wins.
std::string row(const std::string& anchor, const std::string& place, const std::string& name,
                int points, const std::string& trend, const std::string& gained,
                const std::string& wins = "") {
    return "<tr id=\"" + anchor + "\"><td class=\"n\">" + place +
           "</td><th scope=\"row\"><a href=\"#" + anchor + "\">" + name +
           "</a></th><td class=\"n\">" + std::to_string(points) + "</td><td class=\"n\">" + trend +
           "</td><td class=\"n\">" + gained + "</td><td class=\"n\">" + wins + "</td></tr>";
}
std::string up(int places, const std::string& spoken) {
    return "<span aria-hidden=\"true\" class=\"up\">▲" + std::to_string(places) +
           "</span><span class=\"sr\">" + spoken + "</span>";
}
std::string down(int places, const std::string& spoken) {
    return "<span aria-hidden=\"true\" class=\"down\">▼" + std::to_string(places) +
           "</span><span class=\"sr\">" + spoken + "</span>";
}
std::string same(const std::string& spoken) {
    return "<span aria-hidden=\"true\">–</span><span class=\"sr\">" + spoken + "</span>";
}

// The small scorer pool with tied tippers: a first matchday without goals, then the goals of
// the tied pool; the first tipper's name holds markup, the fourth's umlauts.
class ScorerPhonePage : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories("D/HTML");
        scorertip::build_season_data();
        arrange();
        // Without goals all eleven tippers have 0 points and share place 1 in the first snapshot.
        // The figures the tests expect rest on that: a later place p is a fall of p - 1, and the
        // points gained are the whole score.
        for (auto& scorer : scorertip::scorers) {
            scorer.goals = 0;
        }
        write_pages(scorertip::write_web_page, "1. Spieltag");
        // Brings back the goals that were just cleared, so that the second run has the tied scores
        // to record.
        arrange();
        // The blanks before the label are typed on purpose; the tests expect "2. Spieltag" without
        // them.
        write_pages(scorertip::write_web_page, "  2. Spieltag");
    }
    static void arrange() {
        testing_support::arrange_tied_scorer_pool();
        // Both forms of the name are set: the classic page uses name, the tippers' view
        // name_as_written.
        scorertip::tippers[1].name = "<b>Anna</b> & \"Co\"";
        scorertip::tippers[1].name_as_written = scorertip::tippers[1].name;
    }

    WorkingDirectory directory_{"phone-page"};
};

TEST_F(ScorerPhonePage, StandingsWithSharedPlacesMovementsAndPointsGained) {
    const std::string page = site("tortip.html");
    EXPECT_NE(page.find("<p class=\"stand\">Stand vom 2. Spieltag.</p>"), std::string::npos);
    // The two who gained most share the matchday's win.
    EXPECT_NE(page.find("<p class=\"winner\">Spieltagssieger (geteilt): <strong>Bernhard von "
                        "Hohenstein</strong> und <strong>Emil Ernst</strong> (+1343)</p>"),
              std::string::npos);
    const std::string kept = same("Platz gehalten");
    const std::string anna = "&lt;b&gt;Anna&lt;/b&gt; &amp; &quot;Co&quot;";
    EXPECT_EQ(
        rows_of(standings(page)),
        (std::vector<std::string>{
            row("t-bernhard-von-hohenstein", "1.", "Bernhard von Hohenstein", 1343, kept, "+1343",
                "1"),
            row("t-emil-ernst", "1.", "Emil Ernst", 1343, kept, "+1343", "1"),
            row("t-carla-czech", "3.", "Carla Czech", 943, down(2, "2 Plätze nach unten"), "+943"),
            row("t-doerte-duell", "4.", "Dörte Düll", 938, down(3, "3 Plätze nach unten"), "+938"),
            row("t-b-anna-b-co", "4.", anna, 938, down(3, "3 Plätze nach unten"), "+938"),
            row("t-fritz-frey", "6.", "Fritz Frey", 693, down(5, "5 Plätze nach unten"), "+693"),
            row("t-gerd-gabler", "7.", "Gerd Gabler", 0, down(6, "6 Plätze nach unten"), "0"),
            row("t-hanna-hahn", "7.", "Hanna Hahn", 0, down(6, "6 Plätze nach unten"), "0"),
            row("t-ines-iltis", "7.", "Ines Iltis", 0, down(6, "6 Plätze nach unten"), "0"),
            row("t-jan-jung", "7.", "Jan Jung", 0, down(6, "6 Plätze nach unten"), "0"),
            row("t-kai-kuhn", "7.", "Kai Kuhn", 0, down(6, "6 Plätze nach unten"), "0"),
        }));
    // Each tipper's own view: his tips opened and his chart line drawn thick by the address.
    EXPECT_NE(page.find("body:has(#t-doerte-duell:target) #tips-t-doerte-duell::details-content"),
              std::string::npos);
    EXPECT_NE(page.find("<details id=\"tips-t-doerte-duell\"><summary>"), std::string::npos);
    EXPECT_NE(page.find("<g class=\"c3 d0 l-t-doerte-duell\">"), std::string::npos);
    EXPECT_NE(standings(page).find("seit dem Stand vom 1. Spieltag"), std::string::npos);
    // Markup in a name is text, nowhere markup.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST_F(ScorerPhonePage, TheChartHasALinePerTipperThroughHisPlaces) {
    const std::string page = site("tortip.html");
    const std::string chart = between(page, "<svg", "</svg>");
    // Two snapshots 120 apart; places 1 to 11 from y 14 down in steps of 24.
    EXPECT_EQ(count_of(chart, "<polyline"), 11u);
    // All eleven share place 1 at the first snapshot: side by side on its row, 1.6 apart.
    // A name longer than the room at the lines' ends is shortened there, and whole in its
    // line's title; the chart stands within a phone of 320 pixels.
    EXPECT_NE(chart.find("<g class=\"c0 d0 l-t-bernhard-von-hohenstein\"><title>Bernhard von "
                         "Hohenstein</title><polyline points=\"38,6 158,12\"/>"),
              std::string::npos)
        << chart;
    // Its rest follows the "…" for a screen with room for the chart with whole names: 8
    // characters more, from 376 pixels on (the chart and the page's margins).
    EXPECT_NE(chart.find(">Bernhard von H<tspan class=\"cut\">…</tspan><tspan "
                         "class=\"rest\">ohenstein</tspan></text>"),
              std::string::npos);
    EXPECT_NE(chart.find("width=\"294\""), std::string::npos);
    EXPECT_NE(chart.find("<style>@media screen and (min-width:376px){.chart{width:352px}.chart "
                         ".rest{display:inline}.chart .cut{display:none}}</style>"),
              std::string::npos)
        << chart;
    EXPECT_NE(
        chart.find("<g class=\"c3 d0 l-t-doerte-duell\"><polyline points=\"38,10.8 158,84\"/>"),
        std::string::npos);
    EXPECT_NE(chart.find("<g class=\"c2 d0 l-t-carla-czech\"><polyline points=\"38,9.2 158,62\"/>"),
              std::string::npos);
    EXPECT_NE(chart.find(">Dörte Düll</text>"), std::string::npos);
    EXPECT_NE(chart.find("rotate(90)\">1. Spieltag</text>"), std::string::npos);
    EXPECT_NE(chart.find("<title id=\"chart-title\">Platz im Verlauf</title>"), std::string::npos);
    // The same figures as a table: a row per tipper, his place at each snapshot and the points
    // gained since the one before.
    const std::string figures = between(page, "<details class=\"figures\">", "</details>");
    EXPECT_NE(figures.find("<tr><th scope=\"row\">Dörte Düll</th><td>1.</td><td>4.<br><span "
                           "class=\"gain\">+938</span></td></tr>"),
              std::string::npos)
        << figures;
}

TEST_F(ScorerPhonePage, EachTippersTipsWithTheirPointsAndTheGoalsAsEntered) {
    const std::string page = site("tortip.html");
    const std::string tips =
        between(page, "<details id=\"tips-t-fritz-frey\"><summary><span class=\"who\">Fritz Frey",
                "</details>");
    EXPECT_NE(tips.find("<span class=\"pts\">693 Punkte</span>"), std::string::npos);
    const auto lines = rows_of(tips);
    ASSERT_EQ(lines.size(), 20u);
    // The same scorer on two ranks: each rank with its own multiplier.
    EXPECT_EQ(lines[0],
              "<tr><td class=\"n\">1.</td><th scope=\"row\">Kurz</th><td>FCB</td><td "
              "class=\"n\">7</td><td class=\"n\">350</td></tr>");
    EXPECT_EQ(lines[1],
              "<tr><td class=\"n\">2.</td><th scope=\"row\">Kurz</th><td>FCB</td><td "
              "class=\"n\">7</td><td class=\"n\">343</td></tr>");
    EXPECT_NE(tips.find("<tfoot><tr><td class=\"n\"></td><th scope=\"row\">Summe</th><td></td><td "
                        "class=\"n\"></td><td class=\"n\">693</td></tr></tfoot>"),
              std::string::npos)
        << tips;
    EXPECT_EQ(count_of(page, "<details id=\"tips-t-"), 11u);
    // Each tipper's best pick in his own figures: Dörte's 12 goals at rank 2 (588) beat her 7 at
    // rank 1 (350); Fritz put Kurz on ranks 1 and 2, the higher counts; Gerd's scorer has none.
    const auto best_pick = [&](const std::string& tipper) {
        return between(own_figures(page, tipper), "<dt>Bester Tipp</dt><dd>", "</dd>");
    };
    EXPECT_EQ(best_pick("Dörte Düll"),
              "<dt>Bester Tipp</dt><dd>Ein sehr langer Name (Rang 2, 12 Tore): 588 Punkte</dd>");
    EXPECT_EQ(best_pick("Fritz Frey"),
              "<dt>Bester Tipp</dt><dd>Kurz (Rang 1, 7 Tore): 350 Punkte</dd>");
    EXPECT_EQ(best_pick("Gerd Gabler"), "<dt>Bester Tipp</dt><dd>noch kein Tor</dd>");

    // Ersatz fills every list's other ranks; Müller's 20 goals at rank 1 bring 1000 twice.
    EXPECT_NE(page.find("<p>Am häufigsten getippt: Ersatz (von 11 Tippern).</p>"),
              std::string::npos);
    EXPECT_NE(page.find("<p>Die besten Einzeltipps: Bernhard von Hohenstein mit Müller auf Rang 1 "
                        "und Emil Ernst mit Müller auf Rang 1, 1000 Punkte.</p>"),
              std::string::npos);
    // Who picked Kurz: Fritz Frey on two ranks, each with its own points.
    const std::string picks = between(page, "<section aria-labelledby=\"wer-wen\">", "</section>");
    const std::string kurz = between(picks, "<tr><th scope=\"row\">Kurz</th>", "</tr>");
    EXPECT_NE(kurz.find("<td class=\"n\">7</td>"), std::string::npos) << kurz;
    EXPECT_NE(kurz.find("<span class=\"pick\">Fritz Frey (1: 350, 2: 343)</span>"),
              std::string::npos)
        << kurz;

    const std::string goals = between(page, "<section aria-labelledby=\"aktuell\">", "</section>");
    const auto goal_rows = rows_of(goals);
    ASSERT_EQ(goal_rows.size(), 45u);
    EXPECT_EQ(goal_rows[0],
              "<tr><th scope=\"row\">Dreistellig</th><td>RBL</td><td "
              "class=\"n\">100</td></tr>");
    EXPECT_EQ(goal_rows[1],
              "<tr><th scope=\"row\">Müller</th><td>B04</td><td "
              "class=\"n\">20</td></tr>");
}

TEST_F(ScorerPhonePage, ThePageStandsAloneAndLinksTheOtherPages) {
    const std::string page = site("tortip.html");
    EXPECT_EQ(
        page.rfind("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n", 0),
        0u);
    for (const char* piece :
         {"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
          "<meta name=\"robots\" content=\"noindex\">", "<meta name=\"description\" content=\"",
          "<title>Spielstand Torschützentip – 2. Spieltag</title>", "<main>",
          "<h1>Spielstand Torschützentip</h1>", "<a href=\"tortip.htm\">",
          "<a href=\"tortip-verlauf.csv\">", "@media (prefers-color-scheme:dark)",
          "@media print"}) {
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    }
    const std::string feed_link =
        "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"Spielstand "
        "Torschützentip\" href=\"tortip.xml\">";
    EXPECT_NE(page.find(feed_link), std::string::npos);
    // Every id and every landmark's name once, or the labels point at the wrong element. The
    // sections are named by their headings.
    std::vector<std::string> headings;
    for (auto at = page.find("<h2 id=\""); at != std::string::npos;
         at = page.find("<h2 id=", at + 1)) {
        const auto start = page.find('>', at) + 1;
        headings.push_back(page.substr(start, page.find("</h2>", start) - start));
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Rangliste", "Platz im Verlauf", "Die Spieltage",
                                                  "Wer hat wen getippt", "Die Tips", "Die Tore"}));
    // A pool that runs one program links no page of the other: none is in the page directory.
    EXPECT_EQ(page.find("tabtip.htm"), std::string::npos);
    for (const std::string attribute : {" id=\"", " aria-label=\""}) {
        std::set<std::string> seen;
        if (attribute != " id=\"") {
            seen.insert(headings.begin(), headings.end());
        }
        for (auto at = page.find(attribute); at != std::string::npos;
             at = page.find(attribute, at + 1)) {
            const auto start = at + attribute.size();
            const std::string value = page.substr(start, page.find('"', start) - start);
            EXPECT_TRUE(seen.insert(value).second) << attribute << value;
        }
        EXPECT_GT(seen.size(), 3u) << attribute;
    }
    // Nothing loaded from elsewhere, nothing run: the links are the page's empty icon and its
    // feed.
    const std::size_t icon = page.find("<link rel=\"icon\" href=\"data:,\">");
    EXPECT_NE(icon, std::string::npos);
    EXPECT_EQ(page.find("<link"), icon);
    EXPECT_EQ(count_of(page, "<link"), 2u);
    for (const char* piece : {"<script", "src=", "@import"}) {
        EXPECT_EQ(page.find(piece), std::string::npos) << piece;
    }
    EXPECT_EQ(count_of(page, "url("), count_of(page, "url(#"));
}

TEST_F(ScorerPhonePage, TheChatTextAndTheSpreadsheet) {
    EXPECT_EQ(site("tortip.txt"),
              "Spielstand Torschützentip\n"
              "Stand vom: 2. Spieltag\n\n"
              "Spieltagssieger: Bernhard von Hohenstein und Emil Ernst (+1343)\n\n"
              "Platz 1: Bernhard von Hohenstein, 1343 Punkte (+1343)\n"
              "Platz 1: Emil Ernst, 1343 Punkte (+1343)\n"
              "Platz 3: Carla Czech, 943 Punkte (+943, ▼2)\n"
              "Platz 4: Dörte Düll, 938 Punkte (+938, ▼3)\n"
              "Platz 4: <b>Anna</b> & \"Co\", 938 Punkte (+938, ▼3)\n"
              "Platz 6: Fritz Frey, 693 Punkte (+693, ▼5)\n"
              "Platz 7: Gerd Gabler, 0 Punkte (0, ▼6)\n"
              "Platz 7: Hanna Hahn, 0 Punkte (0, ▼6)\n"
              "Platz 7: Ines Iltis, 0 Punkte (0, ▼6)\n"
              "Platz 7: Jan Jung, 0 Punkte (0, ▼6)\n"
              "Platz 7: Kai Kuhn, 0 Punkte (0, ▼6)\n");
    const auto all = history::History("VINDEL01.sqlite").snapshots();
    ASSERT_EQ(all.size(), 2u);
    const std::string first_time = all[0].taken;
    const std::string second_time = all[1].taken;
    EXPECT_TRUE(first_time.ends_with("Z") && first_time.size() == 20u) << first_time;
    // Per snapshot and tipper: points, place, points gained and the matchday's win, the first
    // snapshot being no matchday.
    struct Line {
        const char* tipper;
        int points;
        int place;
        const char* gained;
        const char* won;
    };
    const std::string anna_field = "\"<b>Anna</b> & \"\"Co\"\"\"";
    const auto lines = [&](const char* number, const char* label, const std::string& time,
                           std::initializer_list<Line> rows) {
        std::string text;
        for (const Line& line : rows) {
            const std::string tipper =
                std::string(line.tipper) == "Anna" ? anna_field : line.tipper;
            text += std::string(number) + ";" + label + ";" + tipper + ";" +
                    std::to_string(line.points) + ";" + std::to_string(line.place) + ";";
            text += std::string(line.gained) + ";" + time + ";" + line.won + "\r\n";
        }
        return text;
    };
    const std::string first = lines("1", "1. Spieltag", first_time,
                                    {{"Anna", 0, 1, "", ""},
                                     {"Bernhard von Hohenstein", 0, 1, "", ""},
                                     {"Carla Czech", 0, 1, "", ""},
                                     {"Dörte Düll", 0, 1, "", ""},
                                     {"Emil Ernst", 0, 1, "", ""},
                                     {"Fritz Frey", 0, 1, "", ""},
                                     {"Gerd Gabler", 0, 1, "", ""},
                                     {"Hanna Hahn", 0, 1, "", ""},
                                     {"Ines Iltis", 0, 1, "", ""},
                                     {"Jan Jung", 0, 1, "", ""},
                                     {"Kai Kuhn", 0, 1, "", ""}});
    // The two who gained most share the win: 1; every other tipper 0.
    const std::string second = lines("2", "2. Spieltag", second_time,
                                     {{"Bernhard von Hohenstein", 1343, 1, "1343", "1"},
                                      {"Emil Ernst", 1343, 1, "1343", "1"},
                                      {"Carla Czech", 943, 3, "943", "0"},
                                      {"Dörte Düll", 938, 4, "938", "0"},
                                      {"Anna", 938, 4, "938", "0"},
                                      {"Fritz Frey", 693, 6, "693", "0"},
                                      {"Gerd Gabler", 0, 7, "0", "0"},
                                      {"Hanna Hahn", 0, 7, "0", "0"},
                                      {"Ines Iltis", 0, 7, "0", "0"},
                                      {"Jan Jung", 0, 7, "0", "0"},
                                      {"Kai Kuhn", 0, 7, "0", "0"}});
    EXPECT_EQ(site("tortip-verlauf.csv"),
              "\xEF\xBB\xBFNr;Stand;Tipper;Punkte;Platz;Gewinn;Zeit;Sieger\r\n" + first + second);
}

TEST_F(ScorerPhonePage, AfterAMendTheFilesAreWrittenFromTheHistoryAsItStands) {
    // The second matchday removed: the page, the chat text, the spreadsheet and the feed show
    // the first again, its tips with the goals of then (none), whatever the data file holds.
    EXPECT_EQ(history::History("VINDEL01.sqlite").remove(2), history::Mend::done);
    scorertip::write_phone_view_from_history();
    const std::string page = site("tortip.html");
    EXPECT_NE(page.find("<p class=\"stand\">Stand vom 1. Spieltag.</p>"), std::string::npos);
    EXPECT_EQ(page.find("2. Spieltag"), std::string::npos);
    EXPECT_NE(between(page, "<span class=\"who\">Fritz Frey", "</details>")
                  .find("<span class=\"pts\">0 Punkte</span>"),
              std::string::npos);
    EXPECT_TRUE(
        site("tortip.txt").starts_with("Spielstand Torschützentip\nStand vom: 1. Spieltag\n"));
    EXPECT_EQ(site("tortip-verlauf.csv").find("2. Spieltag"), std::string::npos);
    EXPECT_EQ(count_of(site("tortip.xml"), "<entry>"), 1u);
    // With no snapshot left, nothing is published that the history no longer holds.
    EXPECT_EQ(history::History("VINDEL01.sqlite").remove(1), history::Mend::done);
    scorertip::write_phone_view_from_history();
    for (const char* name : {"tortip.html", "tortip.txt", "tortip-verlauf.csv", "tortip.xml"}) {
        EXPECT_FALSE(fs::exists(std::string("D/HTML/") + name)) << name;
    }
    EXPECT_TRUE(fs::exists("D/HTML/tortip.htm"));
}

TEST(PhoneSpreadsheet, TextThatASpreadsheetWouldRunIsGuarded) {
    const std::vector<history::Snapshot> all = {
        {"=1+1", "2026-08-01T18:00:00Z", {}, {{"+Anna", 10, 1}, {"@Bernd", 5, 2}}},
        {"-3", "2026-08-08T18:00:00Z", {}, {{"\tCarl", 20, 1}, {"Dora;\"D\"", 1, 2}}},
    };
    EXPECT_EQ(common::history_csv(all, false),
              "\xEF\xBB\xBFNr;Stand;Tipper;Punkte;Platz;Gewinn;Zeit;Sieger\r\n"
              "1;'=1+1;'+Anna;10;1;;2026-08-01T18:00:00Z;\r\n"
              "1;'=1+1;'@Bernd;5;2;;2026-08-01T18:00:00Z;\r\n"
              "2;'-3;'\tCarl;20;1;;2026-08-08T18:00:00Z;0\r\n"
              "2;'-3;\"Dora;\"\"D\"\"\";1;2;;2026-08-08T18:00:00Z;0\r\n");
}

TEST_F(ScorerPhonePage, AnEarlierLabelChangesNothingTheLastOneCorrects) {
    const std::string page = site("tortip.html");
    const std::string chat = site("tortip.txt");
    testing_support::arrange_tied_scorer_pool();
    scorertip::scorers[4].goals = 0;
    // The first matchday's date again, with blanks around it: the history, the page and the
    // chat text stay as they were, and the organiser is told which snapshot has that label.
    EXPECT_EQ(told("VINDEL01.log"), std::nullopt);
    scorertip::write_phone_view("  1. Spieltag       ");
    EXPECT_EQ(told("VINDEL01.log"),
              "Stand \"1. Spieltag\" gibt es schon (Nr. 1): Verlauf nicht geändert");
    EXPECT_EQ(site("tortip.html"), page);
    EXPECT_EQ(site("tortip.txt"), chat);
    // No date at all takes no snapshot either.
    scorertip::write_phone_view("                    ");
    EXPECT_EQ(told("VINDEL01.log"),
              "Stand ohne Datum: Verlauf nicht geändert, nur die klassische Seite geschrieben");
    {
        const auto all = history::History("VINDEL01.sqlite").snapshots();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].standings[0].points, 0);
        EXPECT_EQ(all[1].standings[0].points, 1343);
        EXPECT_NE(all[1].values[3].value, 0);
    }
    // The last matchday's date corrects it.
    fs::remove("VINDEL01.log");
    scorertip::write_phone_view("2. Spieltag");
    EXPECT_EQ(told("VINDEL01.log"), std::nullopt);
    const auto all = history::History("VINDEL01.sqlite").snapshots();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].label, "2. Spieltag");
    EXPECT_EQ(all[1].values[3].value, 0);
    EXPECT_NE(site("tortip.html"), page);
}

// The largest scorer pool after 41 earlier snapshots in which tipper t stood on place 21 - t.
TEST(LargestPhonePage, TheLastFortySnapshotsAndEveryTipperOfTheLargestPool) {
    using namespace scorertip;
    const testing_support::ScorerSeasonInUse season(files.season,
                                                    testing_support::scorer_pool(20, 66, 66));
    WorkingDirectory directory("phone-page");
    fs::create_directories("D/HTML");
    {
        history::History history(files.history);
        for (int n = 1; n <= 41; ++n) {
            history::Snapshot earlier{
                "Vorlauf " + std::to_string(n), "2026-08-01T18:00:00Z", {}, {}};
            for (int t = 20; t >= 1; --t) {
                earlier.standings.push_back(
                    {"Tipper " + testing_support::two_digits(t), t, 21 - t});
            }
            history.record(earlier);
        }
    }
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].goals = static_cast<std::uint8_t>(s <= 20 ? s : 0);
    }
    write_pages(write_web_page, "42. Spieltag");

    const std::string page = site("tortip.html");
    const auto lines = rows_of(standings(page));
    ASSERT_EQ(lines.size(), 20u);
    const std::vector<std::string> expected_top = {
        row("t-tipper-04", "1.", "Tipper 04", 8160, up(16, "16 Plätze nach oben"), "+8156", "1"),
        row("t-tipper-05", "1.", "Tipper 05", 8160, up(15, "15 Plätze nach oben"), "+8155"),
        row("t-tipper-03", "3.", "Tipper 03", 8106, up(15, "15 Plätze nach oben"), "+8103"),
        row("t-tipper-06", "4.", "Tipper 06", 8105, up(11, "11 Plätze nach oben"), "+8099"),
        row("t-tipper-02", "5.", "Tipper 02", 7999, up(14, "14 Plätze nach oben"), "+7997"),
        row("t-tipper-07", "6.", "Tipper 07", 7994, up(8, "8 Plätze nach oben"), "+7987"),
        row("t-tipper-01", "7.", "Tipper 01", 7840, up(13, "13 Plätze nach oben"), "+7839"),
        row("t-tipper-08", "8.", "Tipper 08", 7826, up(5, "5 Plätze nach oben"), "+7818"),
        row("t-tipper-09", "9.", "Tipper 09", 7600, up(3, "3 Plätze nach oben"), "+7591"),
        row("t-tipper-10", "10.", "Tipper 10", 7315, up(1, "1 Platz nach oben"), "+7305"),
        row("t-tipper-11", "11.", "Tipper 11", 6970, down(1, "1 Platz nach unten"), "+6959"),
    };
    for (std::size_t i = 0; i < expected_top.size(); ++i) {
        EXPECT_EQ(lines[i], expected_top[i]) << "line " << i + 1;
    }
    EXPECT_EQ(lines[19], row("t-tipper-20", "20.", "Tipper 20", 1000,
                             down(19, "19 Plätze nach unten"), "+980"));

    // The chart and its table: the last 40 snapshots, 24 apart.
    const std::string chart = between(page, "<svg", "</svg>");
    EXPECT_EQ(count_of(chart, "<polyline"), 20u);
    EXPECT_EQ(count_of(chart, "rotate(90)"), 40u);
    EXPECT_NE(chart.find(">Vorlauf 3</text>"), std::string::npos);
    EXPECT_EQ(chart.find(">Vorlauf 2</text>"), std::string::npos);
    EXPECT_NE(chart.find("926,398 950,398 974,12\"/>"), std::string::npos);
    // Of 41 snapshots in which nobody's points changed, none has a winner; the last one has.
    EXPECT_NE(page.find("Spieltagssieger: <strong>Tipper 04</strong> (+8156)"), std::string::npos);
    const std::string figures = between(page, "<details class=\"figures\">", "</details>");
    EXPECT_EQ(rows_of(figures).size(), 20u);
    EXPECT_EQ(count_of(rows_of(figures)[0], "<td"), 40u);

    EXPECT_EQ(count_of(page, "<details id=\"tips-t-"), 20u);
    const std::string tips = between(page, "<span class=\"who\">Tipper 04", "</details>");
    EXPECT_EQ(rows_of(tips)[0],
              "<tr><td class=\"n\">1.</td><th scope=\"row\">Spieler 04</th>"
              "<td>V04</td><td class=\"n\">4</td><td class=\"n\">200</td></tr>");
    EXPECT_NE(tips.find("<td class=\"n\">8160</td></tr></tfoot>"), std::string::npos);
    const std::string goals = between(page, "<section aria-labelledby=\"aktuell\">", "</section>");
    EXPECT_EQ(rows_of(goals).size(), 66u);

    const std::string chat = site("tortip.txt");
    EXPECT_NE(chat.find("\n\nPlatz 1: Tipper 04, 8160 Punkte (+8156, ▲16)\n"
                        "Platz 1: Tipper 05, 8160 Punkte (+8155, ▲15)\n"),
              std::string::npos);
    EXPECT_EQ(count_of(chat, " Punkte ("), 20u);
    // The spreadsheet holds every snapshot.
    const std::string csv = site("tortip-verlauf.csv");
    EXPECT_EQ(count_of(csv, "\r\n"), 1u + 42 * 20);
    EXPECT_NE(csv.find("\r\n1;Vorlauf 1;Tipper 20;20;1;;2026-08-01T18:00:00Z;\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\n42;42. Spieltag;Tipper 20;1000;20;980;"), std::string::npos);
}

// A table pool: tippers who predicted club k on place k, one who swapped the first two clubs and
// one who predicted the table upside down. On the second matchday the first two clubs swap
// places; then a table with a place given twice and one beyond the clubs is taken into nothing.
TEST(TablePhonePage, FewerPointsLeadAndTheTableAsEntered) {
    using namespace tabletip;
    WorkingDirectory directory("phone-page");
    fs::create_directories("D/HTML");
    build_season_data();
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t].name = "Tipper " + std::string(1, static_cast<char>('A' + t - 1)) + "   ";
        tippers[t].name_as_written = "Tipper " + std::string(1, static_cast<char>('A' + t - 1));
        for (std::size_t k = 1; k <= club_count; ++k) {
            predicted_places[t][k] = static_cast<std::uint8_t>(t == 3 ? 19 - k : k);
        }
        tipper_points[t] = 0;
    }
    tippers[2].name = "J\x81rgen \x99z";
    tippers[2].name_as_written = "Jürgen Öz";
    predicted_places[2][1] = 2;
    predicted_places[2][2] = 1;
    for (std::size_t k = 1; k <= club_count; ++k) {
        current_places[k] = static_cast<std::uint8_t>(k);
        clubs[k].name = "Verein " + testing_support::two_digits(static_cast<int>(k)) + "   ";
        clubs[k].name_as_written = "Verein " + testing_support::two_digits(static_cast<int>(k));
    }
    clubs[1].name = "Rot & Wei\xE1          ";
    clubs[1].name_as_written = "Rot & Weiß";
    write_pages(write_web_page, "1. Spieltag");
    current_places[1] = 2;
    current_places[2] = 1;
    write_pages(write_web_page, "2. Spieltag");

    const std::string page = site("tabtip.html");
    const auto lines = rows_of(standings(page));
    ASSERT_EQ(lines.size(), 13u);
    // The largest drop wins the matchday where fewer points are better.
    EXPECT_NE(page.find("Spieltagssieger: <strong>Jürgen Öz</strong> (−2)"), std::string::npos);
    EXPECT_EQ(lines[0],
              row("t-juergen-oez", "1.", "Jürgen Öz", 0, up(11, "11 Plätze nach oben"), "−2", "1"));
    EXPECT_EQ(lines[1],
              row("t-tipper-a", "2.", "Tipper A", 2, down(1, "1 Platz nach unten"), "+2"));
    EXPECT_EQ(lines[2],
              row("t-tipper-d", "2.", "Tipper D", 2, down(1, "1 Platz nach unten"), "+2"));
    EXPECT_EQ(lines[12], row("t-tipper-c", "13.", "Tipper C", 162, same("Platz gehalten"), "0"));
    EXPECT_NE(standings(page).find("weniger Punkte besser"), std::string::npos);
    // The best pick is the club nearest its predicted place, the higher predicted place on a tie:
    // Jürgen hit every club, Tipper C is one off with clubs 9 and 10 (predicted 10. and 9.).
    const auto best_pick = [&](const std::string& tipper) {
        return between(own_figures(page, tipper), "<dt>Bester Tipp</dt><dd>", "</dd>");
    };
    EXPECT_EQ(best_pick("Jürgen Öz"),
              "<dt>Bester Tipp</dt><dd>Verein 02 (getippt 1., jetzt 1.): Abstand 0</dd>");
    EXPECT_EQ(best_pick("Tipper A"),
              "<dt>Bester Tipp</dt><dd>Verein 03 (getippt 3., jetzt 3.): Abstand 0</dd>");
    EXPECT_EQ(best_pick("Tipper C"),
              "<dt>Bester Tipp</dt><dd>Verein 10 (getippt 9., jetzt 10.): Abstand 1</dd>");

    const std::string tips = between(page, "<span class=\"who\">Jürgen Öz", "</details>");
    const auto tip_rows = rows_of(tips);
    ASSERT_EQ(tip_rows.size(), 18u);
    // In the order of his predicted table, with the club's current place and the distance.
    EXPECT_EQ(tip_rows[0],
              "<tr><th scope=\"row\">Verein 02</th><td class=\"n\">1.</td><td "
              "class=\"n\">1.</td><td class=\"n\">0</td></tr>")
        << tips;
    EXPECT_EQ(tip_rows[5],
              "<tr><th scope=\"row\">Verein 06</th><td class=\"n\">6.</td><td "
              "class=\"n\">6.</td><td class=\"n\">0</td></tr>");
    EXPECT_NE(tips.find("<tfoot><tr><th scope=\"row\">Summe</th><td class=\"n\"></td><td "
                        "class=\"n\"></td><td class=\"n\">0</td></tr></tfoot>"),
              std::string::npos)
        << tips;

    const std::string table = between(page, "<section aria-labelledby=\"aktuell\">", "</section>");
    const auto table_rows = rows_of(table);
    ASSERT_EQ(table_rows.size(), 18u);
    EXPECT_EQ(table_rows[0], "<tr><td class=\"n\">1.</td><th scope=\"row\">Verein 02</th></tr>");
    EXPECT_EQ(table_rows[1],
              "<tr><td class=\"n\">2.</td><th scope=\"row\">Rot &amp; Weiß</th></tr>");
    EXPECT_EQ(table_rows[5], "<tr><td class=\"n\">6.</td><th scope=\"row\">Verein 06</th></tr>");

    EXPECT_NE(site("tabtip.txt")
                  .find("\n\nSpieltagssieger: Jürgen Öz (−2)\n\n"
                        "Platz 1: Jürgen Öz, 0 Punkte (−2, ▲11)\n"
                        "Platz 2: Tipper A, 2 Punkte (+2, ▼1)\n"),
              std::string::npos)
        << site("tabtip.txt");
    EXPECT_NE(site("tabtip.txt").find("Weniger Punkte sind besser."), std::string::npos);
    EXPECT_NE(site("tabtip-verlauf.csv").find("\r\n2;2. Spieltag;Jürgen Öz;0;1;-2;"),
              std::string::npos);

    // Who predicted what, the nearest first: club 1 is on place 2 now.
    const std::string picks = between(page, "<section aria-labelledby=\"wer-wen\">", "</section>");
    EXPECT_NE(picks.find("<tr><th scope=\"row\">Verein 02</th><td class=\"n\">1.</td><td><span "
                         "class=\"pick\">Jürgen Öz 1. (0)</span>, <span class=\"pick\">Tipper "
                         "A 2. (1)</span>"),
              std::string::npos)
        << picks;
    // 11 tippers exact on clubs 3 to 18, Jürgen on all 18: too many to name.
    EXPECT_NE(picks.find("<p>Die besten Tipps: 194 Tipps (Abstand 0).</p>"), std::string::npos)
        << picks;
    EXPECT_NE(picks.find("<p>Am weitesten daneben: Tipper C mit Verein 18 (getippt 1.) (Abstand "
                         "17).</p>"),
              std::string::npos)
        << picks;

    // A place given twice and a place beyond the clubs: no snapshot, no file of the view
    // changed, and the organiser is told the clubs.
    const std::string written = site("tabtip.html");
    current_places[6] = 5;
    current_places[7] = 40;
    write_phone_view("3. Spieltag");
    EXPECT_EQ(told("marost01.log"),
              "Tabelle nicht stimmig (Platz 40: Verein 07; Platz 5 mehrfach: Verein 05 und Verein "
              "06): Verlauf nicht geändert");
    EXPECT_EQ(history::History("marost01.sqlite").snapshots().size(), 2u);
    EXPECT_EQ(site("tabtip.html"), written);
}

// A later season file with a tipper renamed: he is new on the page, his line starts where he
// does, and the one who is gone is gone from the standings but stays in the spreadsheet.
TEST(PhonePageSeasons, ATipperWhoWasNotThereBeforeIsNew) {
    const std::vector<history::Snapshot> shown = {
        {"1. Spieltag", "", {}, {{"Anna", 10, 1}, {"Bernd", 5, 2}}},
        {"2. Spieltag", "", {}, {{"Bernhard", 20, 1}, {"Anna", 15, 2}}},
    };
    const std::string page =
        common::phone_page(common::scorer_phone_pool, common::table_phone_pool, shown, {});
    const std::string is_new =
        "<span aria-hidden=\"true\">neu</span><span class=\"sr\">neu dabei</span>";
    EXPECT_EQ(rows_of(standings(page)),
              (std::vector<std::string>{
                  row("t-bernhard", "1.", "Bernhard", 20, is_new, "–"),
                  row("t-anna", "2.", "Anna", 15, down(1, "1 Platz nach unten"), "+5"),
              }));
    const std::string chart = between(page, "<svg", "</svg>");
    EXPECT_EQ(count_of(chart, "<polyline"), 1u);
    EXPECT_NE(chart.find("<use href=\"#m0\" x=\"158\" y=\"14\"/>"), std::string::npos);
    EXPECT_EQ(chart.find(">Bernd</text>"), std::string::npos);
    EXPECT_NE(common::history_csv(shown, false).find("1;1. Spieltag;Bernd;5;2;;;\r\n"),
              std::string::npos);
}

// Points at the ends of the integers, as no history the programs accept holds them: the points
// gained are computed wide, never overflowing (the sanitizer build holds that).
TEST(PhonePageSeasons, PointsGainedAtTheEndsOfTheIntegers) {
    constexpr int least = std::numeric_limits<int>::min();
    constexpr int most = std::numeric_limits<int>::max();
    const std::vector<history::Snapshot> shown = {
        {"1. Spieltag", "", {}, {{"Anna", least, 1}, {"Bernd", most, 2}}},
        {"2. Spieltag", "", {}, {{"Anna", most, 1}, {"Bernd", least, 2}}},
    };
    const std::string page =
        common::phone_page(common::scorer_phone_pool, common::table_phone_pool, shown, {});
    const auto rows = rows_of(standings(page));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find("+4294967295"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("−4294967295"), std::string::npos) << rows[1];
}

// A history file that cannot be written: the classic page is written, then run-time error 110,
// and the tippers' view stays as it was.
TEST(PhonePageHistory, AHistoryThatCannotBeWrittenStopsAfterTheClassicPage) {
    struct Program {
        const char* classic;
        const char* history;
        std::vector<std::string> view;
        std::function<void()> build;
        void (*command)();
    };
    const Program programs[] = {
        {"tortip.htm",
         "VINDEL01.sqlite",
         {"tortip.html", "tortip.txt", "tortip-verlauf.csv", "tortip.xml"},
         scorertip::build_season_data,
         scorertip::write_web_page},
        {"tabtip.htm",
         "marost01.sqlite",
         {"tabtip.html", "tabtip.txt", "tabtip-verlauf.csv", "tabtip.xml"},
         [] {
             tabletip::build_season_data();
             // A table that can be true: only such a table is taken into the history.
             for (std::size_t k = 1; k <= tabletip::club_count; ++k) {
                 tabletip::current_places[k] = static_cast<std::uint8_t>(k);
             }
         },
         tabletip::write_web_page},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.classic);
        program.build();
        // The classic page as a pool without history problems gets it.
        std::string classic;
        {
            WorkingDirectory reference("phone-page");
            fs::create_directories("D/HTML");
            write_pages(program.command, "3.5.2001");
            classic = site(program.classic);
        }
        WorkingDirectory directory("phone-page");
        fs::create_directories("D/HTML");
        fs::create_directory(program.history);
        for (const std::string& name : program.view) {
            WorkingDirectory::write("D/HTML/" + name, "alt");
        }
        int number = 0;
        std::string file;
        try {
            write_pages(program.command, "3.5.2001");
        } catch (const platform::RunTimeError& error) {
            number = error.number();
            file = error.file();
        }
        EXPECT_EQ(number, platform::error_number::history_failed);
        EXPECT_EQ(file, program.history);
        EXPECT_EQ(site(program.classic), classic);
        for (const std::string& name : program.view) {
            EXPECT_EQ(site(name), "alt") << name;
        }
        EXPECT_TRUE(fs::is_directory(program.history));
        EXPECT_TRUE(fs::is_empty(program.history));
    }
}

}  // namespace

namespace {

// A season file with a name beyond code page 437: the classic page has it in Latin letters, the
// tippers' view as the season file writes it.
TEST(PhonePageNames, NamesAsTheSeasonFileWritesThem) {
    WorkingDirectory directory("phone-page-names");
    fs::create_directories("D/HTML");
    std::string season(scorertip::built_in_season);
    // Each pass searches from the start again and the loop ends because the new name does not
    // contain the old one. The length comes from size() since ö and ß take two bytes each in
    // UTF-8: six letters, eight bytes.
    for (auto at = season.find("Rößler"); at != std::string::npos; at = season.find("Rößler")) {
        season.replace(at, std::string("Rößler").size(), "Ødegaard");
    }
    WorkingDirectory::write("VINDEL01.toml", season);
    // The file is read first, from the current directory, because build_season_data makes the
    // tippers and scorers from the season that was read.
    scorertip::read_season_file();
    scorertip::build_season_data();
    write_pages(scorertip::write_web_page, "1. Spieltag");
    // The next tests build from the built-in season again.
    {
        // Without a season file here, reading falls back to the built-in season. The block must
        // end before the checks, which read the pages from the outer directory again.
        WorkingDirectory empty("phone-page-names-empty");
        scorertip::read_season_file();
        scorertip::build_season_data();
    }
    const std::string classic = site("tortip.htm");
    // The classic page gets the nearest plain letter, O for Ø, while the tippers' view keeps Ø;
    // each spelling is also checked to be absent from the other page.
    EXPECT_NE(classic.find("Odegaard"), std::string::npos);
    EXPECT_EQ(classic.find("Ødegaard"), std::string::npos);
    EXPECT_NE(site("tortip.html").find("Ødegaard"), std::string::npos);
    EXPECT_EQ(site("tortip.html").find("Odegaard"), std::string::npos);
}

}  // namespace

namespace {

// The feed with the page's address from the season file: absolute links beside the page, and
// the address on the chat text's last line; the seasons of both programs read the key.
TEST(PhoneFeed, OneEntryPerSnapshotTheNewestFirstLinkedToThePage) {
    const std::vector<history::Snapshot> all = {
        {"1. Spieltag", "2026-08-09T18:00:00Z", {}, {{"Anna", 10, 1}, {"Bernd", 5, 2}}},
        {"2. Spieltag & <Nachholspiel>",
         "2026-08-16T18:00:00Z",
         {},
         {{"Bernd", 30, 1}, {"Anna", 12, 2}}},
    };
    const std::string address = "https://tipp.example/saison/tortip.html";
    const std::string feed = common::history_feed(common::scorer_phone_pool, all, address);
    EXPECT_TRUE(feed.starts_with(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"de\">\n"
        "<title>Spielstand Torschützentip</title>\n"
        "<id>https://tipp.example/saison/tortip.html#ab-2026-08-09T18%3A00%3A00Z</id>\n"
        "<updated>2026-08-16T18:00:00Z</updated>\n"))
        << feed;
    EXPECT_NE(feed.find("<link rel=\"self\" type=\"application/atom+xml\" "
                        "href=\"https://tipp.example/saison/tortip.xml\"/>"),
              std::string::npos);
    const auto newest =
        feed.find("<title>Stand vom 2. Spieltag &amp; &lt;Nachholspiel&gt;</title>");
    const auto oldest = feed.find("<title>Stand vom 1. Spieltag</title>");
    ASSERT_NE(newest, std::string::npos);
    ASSERT_NE(oldest, std::string::npos);
    EXPECT_LT(newest, oldest);
    EXPECT_NE(feed.find("<id>https://tipp.example/saison/tortip.html#ab-2026-08-09T18%3A00%3A00Z-"
                        "stand-1.%20Spieltag</id>"),
              std::string::npos);
    EXPECT_NE(feed.find("<content type=\"text\">Spieltagssieger: Bernd (+25)\nPlatz 1: Bernd, 30 "
                        "Punkte\nPlatz 2: Anna, 12 Punkte\n</content>"),
              std::string::npos)
        << feed;
    EXPECT_EQ(count_of(feed, "<entry>"), 2u);

    // Without an address the links stay relative, the identifiers names of their own.
    const std::string relative = common::history_feed(common::table_phone_pool, all, "");
    EXPECT_NE(
        relative.find("<link rel=\"self\" type=\"application/atom+xml\" href=\"tabtip.xml\"/>"),
        std::string::npos);
    EXPECT_NE(
        relative.find(
            "<id>urn:tippspiel:tabtip.html:ab-2026-08-09T18%3A00%3A00Z:stand:1.%20Spieltag</id>"),
        std::string::npos);
    // Fewer points lead: Anna's rise of 2 beats Bernd's of 25.
    EXPECT_NE(relative.find("Spieltagssieger: Anna (+2)"), std::string::npos);

    EXPECT_TRUE(common::chat_text(common::scorer_phone_pool, all, address)
                    .ends_with("Platz 2: Anna, 12 Punkte (+2, ▼1)\n\n" + address + "\n"));
    EXPECT_TRUE(common::chat_text(common::scorer_phone_pool, all).ends_with("(+2, ▼1)\n"));

    season::Problems problems;
    EXPECT_EQ(season::read_scorer_season(scorertip::built_in_season, problems).keys.page_address,
              "");
    EXPECT_EQ(season::read_table_season(tabletip::built_in_season, problems).keys.page_address, "");
    const std::string with_address = "seite = \"" + address + "\"\n";
    EXPECT_EQ(
        season::read_scorer_season(with_address + std::string(scorertip::built_in_season), problems)
            .keys.page_address,
        address);
    EXPECT_EQ(
        season::read_table_season(with_address + std::string(tabletip::built_in_season), problems)
            .keys.page_address,
        address);
    EXPECT_EQ(problems, season::Problems{});
}

// Next season's "1. Spieltag" is a new entry: the season's name, or without one the time of the
// season's first snapshot, is part of every identifier. The feed's own address stands beside
// the page's, whatever form the season file gives it, and a drop is written with the minus sign
// the page uses.
TEST(PhoneFeed, IdentifiersNeverRepeatAcrossSeasonsAndTheSelfLinkFollowsAnyAddress) {
    const auto season = [](const std::string& name, const std::string& year) {
        std::vector<history::Snapshot> all = {
            {"1. Spieltag", year + "-08-09T18:00:00Z", {}, {{"Anna", 10, 1}, {"Bernd", 5, 2}}},
            {"2. Spieltag", year + "-08-16T18:00:00Z", {}, {{"Bernd", 3, 1}, {"Anna", 12, 2}}},
        };
        for (history::Snapshot& snapshot : all) {
            snapshot.season = name;
        }
        return all;
    };
    const std::vector<std::vector<history::Snapshot>> seasons = {
        season("2026/27", "2026"), season("2027/28", "2027"), season("", "2028"),
        season("", "2029")};
    for (const std::string address : {"", "https://tipp.example/saison/tortip.html"}) {
        std::set<std::string> ids;
        std::size_t count = 0;
        for (const auto& all : seasons) {
            const std::string feed = common::history_feed(common::table_phone_pool, all, address);
            for (auto at = feed.find("<id>"); at != std::string::npos;
                 at = feed.find("<id>", at + 1)) {
                ids.insert(feed.substr(at, feed.find("</id>", at) - at));
                ++count;
            }
            // Bernd's drop of 2 wins where fewer points lead.
            EXPECT_NE(feed.find("Spieltagssieger: Bernd (−2)"), std::string::npos) << feed;
        }
        EXPECT_EQ(count, 12u);
        EXPECT_EQ(ids.size(), count) << address;
    }
    EXPECT_NE(
        common::history_feed(common::scorer_phone_pool, seasons[0], "https://t.example/x.html")
            .find("<id>https://t.example/x.html#saison-2026%2F27-stand-2.%20Spieltag</id>"),
        std::string::npos);

    const struct {
        const char* page;
        const char* feed;
    } addresses[] = {
        {"https://tipp.example.org", "https://tipp.example.org/tortip.xml"},
        {"https://tipp.example.org/", "https://tipp.example.org/tortip.xml"},
        {"https://tipp.example.org/saison/", "https://tipp.example.org/saison/tortip.xml"},
        {"https://tipp.example.org/saison/tortip.html",
         "https://tipp.example.org/saison/tortip.xml"},
        {"https://tipp.example.org/s/index.html?x=1/2#oben",
         "https://tipp.example.org/s/tortip.xml"},
        {"https://tipp.example.org?x=/a", "https://tipp.example.org/tortip.xml"},
    };
    for (const auto& [page, feed] : addresses) {
        EXPECT_EQ(common::address_beside(page, "tortip.xml"), feed) << page;
        EXPECT_NE(
            common::history_feed(common::scorer_phone_pool, seasons[0], page)
                .find(std::string("<link rel=\"self\" type=\"application/atom+xml\" href=\"") +
                      feed + "\"/>"),
            std::string::npos)
            << page;
    }
}

TEST(PhoneAnchors, LowerCaseAsciiUmlautsSpeltOutUniqueInThePool) {
    EXPECT_EQ(common::tipper_anchors({"Gisela Thöne", "Jürgen Groß", "ÄÖÜ äöü ß", "Anna", "anna",
                                      "Anna 2", "  ", "O'Neill-Smith"}),
              (std::vector<std::string>{"t-gisela-thoene", "t-juergen-gross", "t-aeoeue-aeoeue-ss",
                                        "t-anna", "t-anna-2", "t-anna-2-2", "t-tipper",
                                        "t-o-neill-smith"}));
}

// A small pool worked by hand, with ties: Anna and Carl share the second matchday's win, Bernd
// wins the third, Anna the fourth, where she and Bernd share place 1 and Carl and Dora, who
// came on the third, place 3.
//   points      1.  2.  3.  4.      gained  2.   3.   4.
//   Anna        10  30  35  60              +20  +5   +25
//   Bernd        8  18  48  60              +10  +30  +12
//   Carl         5  25  25  40              +20  0    +15
//   Dora         -   -  20  40              -    -    +20
std::vector<history::Snapshot> hand_worked_season() {
    return {
        {"1.", "2026-08-01T18:00:00Z", {}, {{"Anna", 10, 1}, {"Bernd", 8, 2}, {"Carl", 5, 3}}},
        {"2.", "2026-08-08T18:00:00Z", {}, {{"Anna", 30, 1}, {"Carl", 25, 2}, {"Bernd", 18, 3}}},
        {"3.",
         "2026-08-15T18:00:00Z",
         {},
         {{"Bernd", 48, 1}, {"Anna", 35, 2}, {"Carl", 25, 3}, {"Dora", 20, 4}}},
        {"4.",
         "2026-08-22T18:00:00Z",
         {},
         {{"Bernd", 60, 1}, {"Anna", 60, 1}, {"Carl", 40, 3}, {"Dora", 40, 3}}},
    };
}

TEST(PhoneMatchdays, TheLastMatchdaysWithTheirWinnersMarkedAndEachTippersOwnFigures) {
    const auto shown = hand_worked_season();
    common::PoolTables tables;
    tables.tips = {{"Anna", 60, {}, "Ostrowski (Rang 1, 3 Tore): 150 Punkte"}};
    const std::string page =
        common::phone_page(common::scorer_phone_pool, common::table_phone_pool, shown, tables);
    const auto won = [](const char* points) {
        return std::string("<td class=\"n won\"><strong>") + points +
               "</strong><span class=\"sr\">, Spieltagssieger</span></td>";
    };
    const auto cell = [](const char* points) {
        return std::string("<td class=\"n\">") + points + "</td>";
    };
    const auto name = [](const char* tipper, const char* anchor) {
        return std::string("<tr><th scope=\"row\"><a href=\"#") + anchor + "\">" + tipper +
               "</a></th>";
    };
    const std::string matchdays =
        between(page, "<section aria-labelledby=\"spieltage\">", "</section>");
    EXPECT_NE(matchdays.find("<caption>Punkte an den letzten 3 Spieltagen und insgesamt</caption>"),
              std::string::npos);
    // In standings order; the total is the points.
    EXPECT_EQ(
        rows_of(matchdays),
        (std::vector<std::string>{
            name("Bernd", "t-bernd") + cell("10") + won("30") + cell("12") + cell("60") + "</tr>",
            name("Anna", "t-anna") + won("20") + cell("5") + won("25") + cell("60") + "</tr>",
            name("Carl", "t-carl") + won("20") + cell("0") + cell("15") + cell("40") + "</tr>",
            name("Dora", "t-dora") + cell("–") + cell("–") + cell("20") + cell("40") + "</tr>",
        }));

    // Every tied tipper shows the place he shares.
    const auto lines = rows_of(standings(page));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].starts_with("<tr id=\"t-anna\"><td class=\"n\">1.</td>")) << lines[1];
    EXPECT_TRUE(lines[3].starts_with("<tr id=\"t-dora\"><td class=\"n\">3.</td>")) << lines[3];

    // Anna: best +25 on the 4th, worst +5 on the 3rd, 50 in 3 matchdays, places 1 to 2, two wins.
    const auto figures = [](std::initializer_list<std::pair<const char*, const char*>> items) {
        std::string dl = "<dl>";
        for (const auto& [term, value] : items) {
            dl += std::string("<dt>") + term + "</dt><dd>" + value + "</dd>";
        }
        return dl + "</dl></td></tr>";
    };
    EXPECT_TRUE(own_figures(page, "Anna")
                    .ends_with("Anna</p>" +
                               figures({{"Bester Spieltag", "+25 (4.)"},
                                        {"Schwächster Spieltag", "+5 (3.)"},
                                        {"Schnitt je Spieltag", "+16,7"},
                                        {"Bester Platz", "1."},
                                        {"Schlechtester Platz", "2."},
                                        {"Bester Tipp", "Ostrowski (Rang 1, 3 Tore): 150 Punkte"},
                                        {"Spieltagssiege", "2"}})))
        << own_figures(page, "Anna");
    // Bernd: 52 in 3 is 17.33; Dora, in one matchday only, is her own best and worst.
    EXPECT_NE(own_figures(page, "Bernd")
                  .find("<dd>+30 (3.)</dd><dt>Schwächster Spieltag</dt><dd>+10 "
                        "(2.)</dd><dt>Schnitt je Spieltag</dt><dd>+17,3</dd>"),
              std::string::npos);
    EXPECT_TRUE(own_figures(page, "Dora")
                    .ends_with("Dora</p>" + figures({{"Bester Spieltag", "+20 (4.)"},
                                                     {"Schwächster Spieltag", "+20 (4.)"},
                                                     {"Schnitt je Spieltag", "+20"},
                                                     {"Bester Platz", "3."},
                                                     {"Schlechtester Platz", "4."},
                                                     {"Spieltagssiege", "0"}})))
        << own_figures(page, "Dora");
    // Shown only when the tipper's row is the address's target, by the style sheet alone.
    EXPECT_NE(page.find("tr:target+.own-figures{display:table-row}"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);

    // Where fewer points lead, the smallest rise is the best: Bernd wins the 2nd and the 4th,
    // Carl the 3rd; Anna's best is her +5, her worst her +25; changes keep their sign.
    const std::string table_page =
        common::phone_page(common::table_phone_pool, common::scorer_phone_pool, shown, {});
    EXPECT_EQ(
        rows_of(between(table_page, "<section aria-labelledby=\"spieltage\">", "</section>"))[0],
        name("Bernd", "t-bernd") + won("+10") + cell("+30") + won("+12") + cell("60") + "</tr>");
    EXPECT_NE(own_figures(table_page, "Anna")
                  .find("<dt>Bester Spieltag</dt><dd>+5 (3.)</dd><dt>Schwächster "
                        "Spieltag</dt><dd>+25 (4.)</dd>"),
              std::string::npos);
    EXPECT_NE(own_figures(table_page, "Bernd").find("<dt>Spieltagssiege</dt><dd>2</dd>"),
              std::string::npos);

    // The spreadsheet marks the same winners.
    const std::string csv = common::history_csv(shown, false);
    EXPECT_NE(csv.find("\r\n2;2.;Anna;30;1;20;2026-08-08T18:00:00Z;1\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n2;2.;Bernd;18;3;10;2026-08-08T18:00:00Z;0\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n3;3.;Dora;20;4;;2026-08-15T18:00:00Z;0\r\n"), std::string::npos);
    EXPECT_NE(
        common::history_csv(shown, true).find("\r\n2;2.;Bernd;18;3;10;2026-08-08T18:00:00Z;1\r\n"),
        std::string::npos);
}

// Only the last five matchdays are in the table; one snapshot has none and no section.
TEST(PhoneMatchdays, AtMostTheLastFiveAndNoneBeforeTheFirstMatchday) {
    std::vector<history::Snapshot> shown;
    shown.reserve(8);
    for (int k = 0; k < 8; ++k) {
        shown.push_back(
            {std::to_string(k + 1) + ".", "", {}, {{"Anna", k * k, 1}, {"Bernd", k, 2}}});
    }
    const std::string page =
        common::phone_page(common::scorer_phone_pool, common::table_phone_pool, shown, {});
    const std::string matchdays =
        between(page, "<section aria-labelledby=\"spieltage\">", "</section>");
    EXPECT_NE(matchdays.find("<thead><tr><th scope=\"col\">Tipper</th><th scope=\"col\" "
                             "class=\"n\">4.</th>"),
              std::string::npos)
        << matchdays;
    EXPECT_EQ(count_of(matchdays, "<th scope=\"col\" class=\"n\">"), 6u);
    // Anna gains 2k - 1 on snapshot k + 1 and wins each: 5 to 13 on the 4th to 8th; Bernd 1.
    const auto rows = rows_of(matchdays);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find("</a></th><td class=\"n won\"><strong>5</strong>"), std::string::npos)
        << rows[0];
    EXPECT_TRUE(
        rows[1].ends_with("</a></th><td class=\"n\">1</td><td class=\"n\">1</td><td "
                          "class=\"n\">1</td><td class=\"n\">1</td><td class=\"n\">1</td><td "
                          "class=\"n\">7</td></tr>"))
        << rows[1];
    const std::string first = common::phone_page(common::scorer_phone_pool,
                                                 common::table_phone_pool, {shown.front()}, {});
    EXPECT_EQ(first.find("id=\"spieltage\""), std::string::npos);
    EXPECT_NE(own_figures(first, "Anna").find("<dt>Spieltage</dt><dd>noch keiner</dd>"),
              std::string::npos);
}

// A small pool worked by hand: Anna and Carl both gain 20 on the second matchday and share its
// win, Bernd wins the third alone; the fourth, on which nobody's points change, has no winner.
TEST(PhoneWinners, MostGainedSharedOnATieAndCountedPerTipper) {
    const std::vector<history::Snapshot> shown = {
        {"1.", "2026-08-01T18:00:00Z", {}, {{"Anna", 10, 1}, {"Bernd", 8, 2}, {"Carl", 5, 3}}},
        {"2.", "2026-08-08T18:00:00Z", {}, {{"Anna", 30, 1}, {"Carl", 25, 2}, {"Bernd", 18, 3}}},
        {"3.", "2026-08-15T18:00:00Z", {}, {{"Bernd", 48, 1}, {"Anna", 35, 2}, {"Carl", 25, 3}}},
        {"4.", "2026-08-22T18:00:00Z", {}, {{"Bernd", 48, 1}, {"Anna", 35, 2}, {"Carl", 25, 3}}},
    };
    const auto winners = common::matchday_winners(shown[0], shown[1], false);
    EXPECT_EQ(winners.names, (std::vector<std::string>{"Anna", "Carl"}));
    EXPECT_EQ(winners.change, 20);
    EXPECT_EQ(common::matchday_winners(shown[1], shown[2], false).names,
              std::vector<std::string>{"Bernd"});
    EXPECT_TRUE(common::matchday_winners(shown[2], shown[3], false).names.empty());
    // Where fewer points lead, the smallest change wins: Carl's 0 on the third.
    EXPECT_EQ(common::matchday_winners(shown[1], shown[2], true).names,
              std::vector<std::string>{"Carl"});

    const std::string page = common::phone_page(common::scorer_phone_pool, common::table_phone_pool,
                                                {shown.begin(), shown.begin() + 3}, {});
    EXPECT_NE(page.find("<p class=\"winner\">Spieltagssieger: <strong>Bernd</strong> (+30)</p>"),
              std::string::npos);
    // Wins: Bernd 1 (the third), Anna 1 and Carl 1 (the shared second).
    const auto lines = rows_of(standings(page));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with("<td class=\"n\">+30</td><td class=\"n\">1</td></tr>"))
        << lines[0];
    EXPECT_TRUE(lines[1].ends_with("<td class=\"n\">+5</td><td class=\"n\">1</td></tr>"))
        << lines[1];
    EXPECT_TRUE(lines[2].ends_with("<td class=\"n\">0</td><td class=\"n\">1</td></tr>"))
        << lines[2];
    const std::string all_four =
        common::phone_page(common::scorer_phone_pool, common::table_phone_pool, shown, {});
    EXPECT_EQ(all_four.find("class=\"winner\""), std::string::npos);
    EXPECT_EQ(common::chat_text(common::scorer_phone_pool, shown).find("Spieltagssieger"),
              std::string::npos);
}

}  // namespace
