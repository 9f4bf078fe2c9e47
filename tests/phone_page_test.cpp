#include "common/phone_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "history/history.h"
#include "runtime/run_time_error.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "support/pool_seasons.h"
#include "support/scripted_console.h"
#include "support/tied_scorer_pool.h"
#include "support/working_directory.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScriptedConsole;
using testing_support::WorkingDirectory;
namespace keys = testing_support::keys;

std::string site(const std::string& name) { return WorkingDirectory::read("D/HTML/" + name); }

// Runs a program's page command as the main menu does, with Enter and a typed date.
void write_pages(void (*command)(), const std::string& date) {
    toolkit::key_char = '\r';
    toolkit::key_code = '\r';
    ScriptedConsole console;
    console.type(date + keys::enter);
    command();
}

// The text between the first start after from and the end after it.
std::string between(const std::string& text, const std::string& start, const std::string& end,
                    std::size_t from = 0) {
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
        if (line.starts_with("<tr>")) {
            rows.push_back(line);
        }
    }
    return rows;
}

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

std::string standings(const std::string& page) {
    return between(page, "<section aria-labelledby=\"rangliste\">", "</section>");
}

// A line of the standings: the place shown, the name, the points, the trend and the points since
// the snapshot before.
std::string row(const std::string& place, const std::string& name, int points,
                const std::string& trend, const std::string& gained) {
    return "<tr><td class=\"n\">" + place + "</td><th scope=\"row\">" + name +
           "</th><td class=\"n\">" + std::to_string(points) + "</td><td class=\"n\">" + trend +
           "</td><td class=\"n\">" + gained + "</td></tr>";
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
        for (auto& scorer : scorertip::scorers) {
            scorer.goals = 0;
        }
        write_pages(scorertip::write_web_page, "1. Spieltag");
        arrange();
        write_pages(scorertip::write_web_page, "  2. Spieltag");
    }
    static void arrange() {
        testing_support::arrange_tied_scorer_pool();
        scorertip::tippers[1].name = "<b>Anna</b> & \"Co\"";
        scorertip::tippers[1].name_as_written = scorertip::tippers[1].name;
    }

    WorkingDirectory directory_{"phone-page"};
};

TEST_F(ScorerPhonePage, StandingsWithSharedPlacesMovementsAndPointsGained) {
    const std::string page = site("tortip.html");
    EXPECT_NE(page.find("<p class=\"stand\">Stand vom: 2. Spieltag</p>"), std::string::npos);
    const std::string kept = same("Platz gehalten");
    const std::string anna = "&lt;b&gt;Anna&lt;/b&gt; &amp; &quot;Co&quot;";
    EXPECT_EQ(rows_of(standings(page)),
              (std::vector<std::string>{
                  row("1.", "Bernhard von Hohenstein", 1343, kept, "+1343"),
                  row("", "Emil Ernst", 1343, kept, "+1343"),
                  row("3.", "Carla Czech", 943, down(2, "2 Plätze nach unten"), "+943"),
                  row("4.", "Dörte Düll", 938, down(3, "3 Plätze nach unten"), "+938"),
                  row("", anna, 938, down(3, "3 Plätze nach unten"), "+938"),
                  row("6.", "Fritz Frey", 693, down(5, "5 Plätze nach unten"), "+693"),
                  row("7.", "Gerd Gabler", 0, down(6, "6 Plätze nach unten"), "0"),
                  row("", "Hanna Hahn", 0, down(6, "6 Plätze nach unten"), "0"),
                  row("", "Ines Iltis", 0, down(6, "6 Plätze nach unten"), "0"),
                  row("", "Jan Jung", 0, down(6, "6 Plätze nach unten"), "0"),
                  row("", "Kai Kuhn", 0, down(6, "6 Plätze nach unten"), "0"),
              }));
    EXPECT_NE(standings(page).find("seit dem Stand vom 1. Spieltag"), std::string::npos);
    // Markup in a name is text, nowhere markup.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST_F(ScorerPhonePage, TheChartHasALinePerTipperThroughHisPlaces) {
    const std::string page = site("tortip.html");
    const std::string chart = between(page, "<svg", "</svg>");
    // Two snapshots 260 apart; places 1 to 11 from y 14 down in steps of 24.
    EXPECT_EQ(count_of(chart, "<polyline"), 11u);
    EXPECT_NE(chart.find("<g class=\"c0 d0\"><polyline points=\"42,14 302,14\"/>"),
              std::string::npos);
    EXPECT_NE(chart.find("<g class=\"c3 d0\"><polyline points=\"42,14 302,86\"/>"),
              std::string::npos);
    EXPECT_NE(chart.find("<g class=\"c2 d0\"><polyline points=\"42,14 302,62\"/>"),
              std::string::npos);
    EXPECT_NE(chart.find(">Dörte Düll</text>"), std::string::npos);
    EXPECT_NE(chart.find("rotate(90)\">1. Spieltag</text>"), std::string::npos);
    EXPECT_NE(chart.find("<title id=\"chart-title\">Platz im Verlauf</title>"), std::string::npos);
    // The same figures as a table: a row per tipper, his place at each snapshot.
    const std::string figures = between(page, "<details class=\"figures\">", "</details>");
    EXPECT_NE(figures.find("<tr><th scope=\"row\">Dörte Düll</th><td>1.</td><td>4.</td></tr>"),
              std::string::npos)
        << figures;
}

TEST_F(ScorerPhonePage, EachTippersTipsWithTheirPointsAndTheGoalsAsEntered) {
    const std::string page = site("tortip.html");
    const std::string tips =
        between(page, "<details><summary><span class=\"who\">Fritz Frey", "</details>");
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
    EXPECT_EQ(count_of(page, "<details><summary>"), 11u);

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
          "<title>Spielstand Torschützentip – Stand vom 2. Spieltag</title>", "<main>",
          "<h1>Spielstand Torschützentip</h1>", "<a href=\"tabtip.html\">",
          "<a href=\"tortip.htm\">", "<a href=\"tabtip.htm\">",
          "@media (prefers-color-scheme:dark)", "@media print"}) {
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    }
    // Every id and every landmark's name once, or the labels point at the wrong element. The
    // sections are named by their headings.
    std::set<std::string> headings;
    for (auto at = page.find("<h2 id=\""); at != std::string::npos;
         at = page.find("<h2 id=", at + 1)) {
        const auto start = page.find('>', at) + 1;
        headings.insert(page.substr(start, page.find("</h2>", start) - start));
    }
    EXPECT_EQ(headings.size(), 4u);
    for (const std::string attribute : {" id=\"", " aria-label=\""}) {
        std::set<std::string> seen = attribute == " id=\"" ? std::set<std::string>{} : headings;
        for (auto at = page.find(attribute); at != std::string::npos;
             at = page.find(attribute, at + 1)) {
            const auto start = at + attribute.size();
            const std::string value = page.substr(start, page.find('"', start) - start);
            EXPECT_TRUE(seen.insert(value).second) << attribute << value;
        }
        EXPECT_GT(seen.size(), 3u) << attribute;
    }
    // Nothing loaded from elsewhere, nothing run: the one link is the page's empty icon.
    const std::size_t icon = page.find("<link rel=\"icon\" href=\"data:,\">");
    EXPECT_NE(icon, std::string::npos);
    EXPECT_EQ(page.find("<link"), icon);
    EXPECT_EQ(page.find("<link", icon + 1), std::string::npos);
    for (const char* piece : {"<script", "src=", "@import"}) {
        EXPECT_EQ(page.find(piece), std::string::npos) << piece;
    }
    EXPECT_EQ(count_of(page, "url("), count_of(page, "url(#"));
}

TEST_F(ScorerPhonePage, TheChatTextAndTheSpreadsheet) {
    EXPECT_EQ(site("tortip.txt"),
              "Spielstand Torschützentip\n"
              "Stand vom: 2. Spieltag\n\n"
              "1. Bernhard von Hohenstein: 1343 Punkte –\n"
              "1. Emil Ernst: 1343 Punkte –\n"
              "3. Carla Czech: 943 Punkte ▼2\n"
              "4. Dörte Düll: 938 Punkte ▼3\n"
              "4. <b>Anna</b> & \"Co\": 938 Punkte ▼3\n"
              "6. Fritz Frey: 693 Punkte ▼5\n"
              "7. Gerd Gabler: 0 Punkte ▼6\n"
              "7. Hanna Hahn: 0 Punkte ▼6\n"
              "7. Ines Iltis: 0 Punkte ▼6\n"
              "7. Jan Jung: 0 Punkte ▼6\n"
              "7. Kai Kuhn: 0 Punkte ▼6\n");
    const std::string first =
        "1. Spieltag;\"<b>Anna</b> & \"\"Co\"\"\";0;1\r\n"
        "1. Spieltag;Bernhard von Hohenstein;0;1\r\n"
        "1. Spieltag;Carla Czech;0;1\r\n"
        "1. Spieltag;Dörte Düll;0;1\r\n"
        "1. Spieltag;Emil Ernst;0;1\r\n"
        "1. Spieltag;Fritz Frey;0;1\r\n"
        "1. Spieltag;Gerd Gabler;0;1\r\n"
        "1. Spieltag;Hanna Hahn;0;1\r\n"
        "1. Spieltag;Ines Iltis;0;1\r\n"
        "1. Spieltag;Jan Jung;0;1\r\n"
        "1. Spieltag;Kai Kuhn;0;1\r\n";
    const std::string second =
        "2. Spieltag;Bernhard von Hohenstein;1343;1\r\n"
        "2. Spieltag;Emil Ernst;1343;1\r\n"
        "2. Spieltag;Carla Czech;943;3\r\n"
        "2. Spieltag;Dörte Düll;938;4\r\n"
        "2. Spieltag;\"<b>Anna</b> & \"\"Co\"\"\";938;4\r\n"
        "2. Spieltag;Fritz Frey;693;6\r\n"
        "2. Spieltag;Gerd Gabler;0;7\r\n"
        "2. Spieltag;Hanna Hahn;0;7\r\n"
        "2. Spieltag;Ines Iltis;0;7\r\n"
        "2. Spieltag;Jan Jung;0;7\r\n"
        "2. Spieltag;Kai Kuhn;0;7\r\n";
    EXPECT_EQ(site("tortip-verlauf.csv"),
              "\xEF\xBB\xBFStand;Tipper;Punkte;Platz\r\n" + first + second);
}

TEST_F(ScorerPhonePage, TheSameLabelCorrectsItsSnapshotInPlace) {
    // A correction of the first matchday: the page then shows the season up to it.
    testing_support::arrange_tied_scorer_pool();
    scorertip::scorers[4].goals = 0;
    write_pages(scorertip::write_web_page, "1. Spieltag");
    const history::History history("VINDEL01.sqlite");
    const auto all = history.snapshots();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].label, "1. Spieltag");
    EXPECT_EQ(all[0].standings[0].points, 1343);
    EXPECT_EQ(all[1].label, "2. Spieltag");
    const std::string page = site("tortip.html");
    EXPECT_NE(page.find("<p class=\"stand\">Stand vom: 1. Spieltag</p>"), std::string::npos);
    EXPECT_EQ(count_of(page, "rotate(90)"), 1u);
    EXPECT_TRUE(
        site("tortip.txt").starts_with("Spielstand Torschützentip\nStand vom: 1. Spieltag\n"));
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
        row("1.", "Tipper 04", 8160, up(16, "16 Plätze nach oben"), "+8156"),
        row("", "Tipper 05", 8160, up(15, "15 Plätze nach oben"), "+8155"),
        row("3.", "Tipper 03", 8106, up(15, "15 Plätze nach oben"), "+8103"),
        row("4.", "Tipper 06", 8105, up(11, "11 Plätze nach oben"), "+8099"),
        row("5.", "Tipper 02", 7999, up(14, "14 Plätze nach oben"), "+7997"),
        row("6.", "Tipper 07", 7994, up(8, "8 Plätze nach oben"), "+7987"),
        row("7.", "Tipper 01", 7840, up(13, "13 Plätze nach oben"), "+7839"),
        row("8.", "Tipper 08", 7826, up(5, "5 Plätze nach oben"), "+7818"),
        row("9.", "Tipper 09", 7600, up(3, "3 Plätze nach oben"), "+7591"),
        row("10.", "Tipper 10", 7315, up(1, "1 Platz nach oben"), "+7305"),
        row("11.", "Tipper 11", 6970, down(1, "1 Platz nach unten"), "+6959"),
    };
    for (std::size_t i = 0; i < expected_top.size(); ++i) {
        EXPECT_EQ(lines[i], expected_top[i]) << "line " << i + 1;
    }
    EXPECT_EQ(lines[19], row("20.", "Tipper 20", 1000, down(19, "19 Plätze nach unten"), "+980"));

    // The chart and its table: the last 40 snapshots, 28 apart.
    const std::string chart = between(page, "<svg", "</svg>");
    EXPECT_EQ(count_of(chart, "<polyline"), 20u);
    EXPECT_EQ(count_of(chart, "rotate(90)"), 40u);
    EXPECT_NE(chart.find(">Vorlauf 3</text>"), std::string::npos);
    EXPECT_EQ(chart.find(">Vorlauf 2</text>"), std::string::npos);
    EXPECT_NE(chart.find("1078,398 1106,398 1134,14\"/>"), std::string::npos);
    const std::string figures = between(page, "<details class=\"figures\">", "</details>");
    EXPECT_EQ(rows_of(figures).size(), 20u);
    EXPECT_EQ(count_of(rows_of(figures)[0], "<td"), 40u);

    EXPECT_EQ(count_of(page, "<details><summary>"), 20u);
    const std::string tips = between(page, "<span class=\"who\">Tipper 04", "</details>");
    EXPECT_EQ(rows_of(tips)[0],
              "<tr><td class=\"n\">1.</td><th scope=\"row\">Spieler 04</th>"
              "<td>V04</td><td class=\"n\">4</td><td class=\"n\">200</td></tr>");
    EXPECT_NE(tips.find("<td class=\"n\">8160</td></tr></tfoot>"), std::string::npos);
    const std::string goals = between(page, "<section aria-labelledby=\"aktuell\">", "</section>");
    EXPECT_EQ(rows_of(goals).size(), 66u);

    const std::string chat = site("tortip.txt");
    EXPECT_NE(chat.find("\n\n1. Tipper 04: 8160 Punkte ▲16\n1. Tipper 05: 8160 Punkte ▲15\n"),
              std::string::npos);
    EXPECT_EQ(count_of(chat, " Punkte "), 20u);
    // The spreadsheet holds every snapshot.
    const std::string csv = site("tortip-verlauf.csv");
    EXPECT_EQ(count_of(csv, "\r\n"), 1u + 42 * 20);
    EXPECT_NE(csv.find("\r\nVorlauf 1;Tipper 20;20;1\r\n"), std::string::npos);
    EXPECT_TRUE(csv.ends_with("\r\n42. Spieltag;Tipper 20;1000;20\r\n"));
}

// A table pool: tippers who predicted club k on place k, one who swapped the first two clubs and
// one who predicted the table upside down; clubs 5 and 6 share place 5. On the second matchday
// the first two clubs swap places.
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
    current_places[6] = 5;
    clubs[1].name = "Rot & Wei\xE1          ";
    clubs[1].name_as_written = "Rot & Weiß";
    write_pages(write_web_page, "1. Spieltag");
    current_places[1] = 2;
    current_places[2] = 1;
    write_pages(write_web_page, "2. Spieltag");

    const std::string page = site("tabtip.html");
    const auto lines = rows_of(standings(page));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], row("1.", "Jürgen Öz", 1, up(11, "11 Plätze nach oben"), "−2"));
    EXPECT_EQ(lines[1], row("2.", "Tipper A", 3, down(1, "1 Platz nach unten"), "+2"));
    EXPECT_EQ(lines[2], row("", "Tipper D", 3, down(1, "1 Platz nach unten"), "+2"));
    EXPECT_EQ(lines[12], row("13.", "Tipper C", 163, same("Platz gehalten"), "0"));
    EXPECT_NE(standings(page).find("weniger Punkte besser"), std::string::npos);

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
              "class=\"n\">5.</td><td class=\"n\">1</td></tr>");
    EXPECT_NE(tips.find("<tfoot><tr><th scope=\"row\">Summe</th><td class=\"n\"></td><td "
                        "class=\"n\"></td><td class=\"n\">1</td></tr></tfoot>"),
              std::string::npos)
        << tips;

    const std::string table = between(page, "<section aria-labelledby=\"aktuell\">", "</section>");
    const auto table_rows = rows_of(table);
    ASSERT_EQ(table_rows.size(), 18u);
    EXPECT_EQ(table_rows[0], "<tr><td class=\"n\">1.</td><th scope=\"row\">Verein 02</th></tr>");
    EXPECT_EQ(table_rows[1],
              "<tr><td class=\"n\">2.</td><th scope=\"row\">Rot &amp; Weiß</th></tr>");
    EXPECT_EQ(table_rows[5], "<tr><td class=\"n\"></td><th scope=\"row\">Verein 06</th></tr>");

    EXPECT_NE(site("tabtip.txt").find("\n\n1. Jürgen Öz: 1 Punkt ▲11\n2. Tipper A: 3 Punkte ▼1\n"),
              std::string::npos);
    EXPECT_NE(site("tabtip.txt").find("Weniger Punkte sind besser."), std::string::npos);
    EXPECT_NE(site("tabtip-verlauf.csv").find("\r\n2. Spieltag;Jürgen Öz;1;1\r\n"),
              std::string::npos);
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
                  row("1.", "Bernhard", 20, is_new, "–"),
                  row("2.", "Anna", 15, down(1, "1 Platz nach unten"), "+5"),
              }));
    const std::string chart = between(page, "<svg", "</svg>");
    EXPECT_EQ(count_of(chart, "<polyline"), 1u);
    EXPECT_NE(chart.find("<use href=\"#m0\" x=\"302\" y=\"14\"/>"), std::string::npos);
    EXPECT_EQ(chart.find(">Bernd</text>"), std::string::npos);
    EXPECT_NE(common::history_csv(shown).find("1. Spieltag;Bernd;5;2\r\n"), std::string::npos);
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
         {"tortip.html", "tortip.txt", "tortip-verlauf.csv"},
         scorertip::build_season_data,
         scorertip::write_web_page},
        {"tabtip.htm",
         "marost01.sqlite",
         {"tabtip.html", "tabtip.txt", "tabtip-verlauf.csv"},
         tabletip::build_season_data,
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
    for (auto at = season.find("Rößler"); at != std::string::npos; at = season.find("Rößler")) {
        season.replace(at, std::string("Rößler").size(), "Ødegaard");
    }
    WorkingDirectory::write("VINDEL01.toml", season);
    scorertip::read_season_file();
    scorertip::build_season_data();
    write_pages(scorertip::write_web_page, "1. Spieltag");
    // The next tests build from the built-in season again.
    {
        WorkingDirectory empty("phone-page-names-empty");
        scorertip::read_season_file();
        scorertip::build_season_data();
    }
    const std::string classic = site("tortip.htm");
    EXPECT_NE(classic.find("Odegaard"), std::string::npos);
    EXPECT_EQ(classic.find("Ødegaard"), std::string::npos);
    EXPECT_NE(site("tortip.html").find("Ødegaard"), std::string::npos);
    EXPECT_EQ(site("tortip.html").find("Odegaard"), std::string::npos);
}

}  // namespace
