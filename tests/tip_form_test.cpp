/*
 * Renders HTML pages with common::tip_form_page from a filled-in TipForm and searches the returned
 * string for fragments that must or must not be there. The scorer tests share one sample form
 * whose names contain markup, so escaping is checked along with the content, while the table test
 * fills in its own form. The example shown on the page is also compared with what
 * season::find_tips reads, which ties the page's instructions to the reader's rules. The form is a
 * plain value, so a test can change a field and render again.
 */
#include "common/tip_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/tip_blocks.h"

namespace {

// The values are picked for the tests below: SC has no scorer, one scorer's name holds a tag, and
// the tipper's name tries to close a script element. The deadline stays unset, which the deadline
// test relies on for its first check.
common::TipForm scorer_form() {
    common::TipForm form;
    form.pool_name = "Torschützentip";
    form.season_name = "2026/27";
    form.address = "tipps@example.org";
    form.file = "tortip-tippschein.html";
    form.phone_page = "tortip.html";
    form.clubs = {"FCB", "BVB", "SC"};
    form.choices = {{"Rößler", "FCB"}, {"<b>Nkemelu</b>", "BVB"}, {"Pfeiffer", "FCB"}};
    form.tippers = {{"Anna </script><script>alert(1)", "AB"}};
    return form;
}

TEST(TipForm, ThePageCarriesTheSeasonAndNothingFromElsewhere) {
    const std::string page = common::tip_form_page(scorer_form());
    EXPECT_NE(page.find("<html lang=\"de\">"), std::string::npos);
    EXPECT_NE(page.find("<meta name=\"robots\" content=\"noindex\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Tippschein Torschützentip 2026/27</title>"), std::string::npos);
    EXPECT_NE(page.find("<noscript>"), std::string::npos);
    // By this rule a goal of the scorer in place 1 counts 50 points and one of the scorer in place
    // 20 counts 31.
    EXPECT_NE(page.find("Tore × (51 − Rang)"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"mailto:tipps@example.org\">"), std::string::npos);
    // Nothing loaded from elsewhere: no source, no style sheet, no address but the mail's.
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_EQ(page.find("rel=\"stylesheet\""), std::string::npos);
    // The bare word is searched for, so an https link or an http-equiv attribute would fail here
    // too.
    EXPECT_EQ(page.find("http"), std::string::npos);
}

TEST(TipForm, NamesAreTextInTheMarkupAndInTheData) {
    const std::string page = common::tip_form_page(scorer_form());
    // The clubs in the season's order, each with its scorers; a club without any is left out.
    const std::size_t fcb = page.find("<section data-club=\"FCB\"><h3>FCB</h3>");
    const std::size_t bvb = page.find("<section data-club=\"BVB\"><h3>BVB</h3>");
    ASSERT_NE(fcb, std::string::npos);
    ASSERT_NE(bvb, std::string::npos);
    // Pfeiffer is the last of the choices, after the BVB scorer, yet must stand between the two
    // headings: the page groups by club. A missing name fails as well, since npos is larger than
    // any offset.
    EXPECT_LT(page.find("data-name=\"Pfeiffer\""), bvb);
    EXPECT_GT(page.find("data-name=\"Pfeiffer\""), fcb);
    EXPECT_EQ(page.find("data-club=\"SC\""), std::string::npos);
    EXPECT_NE(page.find("data-name=\"&lt;b&gt;Nkemelu&lt;/b&gt;\""), std::string::npos);
    EXPECT_EQ(page.find("<b>Nkemelu"), std::string::npos);
    // A taken name cannot end the data's script element.
    EXPECT_NE(page.find("\"vergeben\":[[\"Anna \\u003c/script>\\u003cscript>alert(1)\",\"AB\"]]"),
              std::string::npos);
    EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
    // Twenty places are asked for although the form offers three scorers, so the number does not
    // follow from the choices here; the table pool below asks for one place per club.
    EXPECT_NE(page.find("\"anzahl\":20"), std::string::npos);
}

TEST(TipForm, TheTablePoolPlacesEveryClub) {
    common::TipForm form;
    form.scorer_pool = false;
    form.pool_name = "Tabellentip";
    form.file = "tabtip-tippschein.html";
    form.phone_page = "tabtip.html";
    form.clubs = {"FC Kärnberg", "TuS Oberwald", "SV Mühlheide"};
    for (const std::string& club : form.clubs) {
        // In a table pool the clubs themselves are what is tipped, so the field that holds a
        // scorer's club stays empty.
        form.choices.push_back({club, ""});
    }
    const std::string page = common::tip_form_page(form);
    // No season name is set, and the title must then end right after the pool's name, without a
    // trailing space.
    EXPECT_NE(page.find("<title>Tippschein Tabellentip</title>"), std::string::npos);
    EXPECT_NE(page.find("\"art\":\"tabelle\",\"anzahl\":3"), std::string::npos);
    EXPECT_NE(page.find("alle 3 Vereine, Platz 1 zuerst"), std::string::npos);
    EXPECT_NE(page.find("an den Spielleiter"), std::string::npos);
    EXPECT_EQ(page.find("id=\"suche\""), std::string::npos);
}

}  // namespace

namespace {

TEST(TipFormPlainText, TheTextWithoutScriptShowsTheFormTheToolReads) {
    const std::string page = common::tip_form_page(scorer_form());
    const std::string_view start = "<pre class=\"example\">";
    const std::size_t open = page.find(start);
    ASSERT_NE(open, std::string::npos);
    const std::size_t close = page.find("</pre>", open);
    ASSERT_NE(close, std::string::npos);
    // The length leaves out the opening tag, so only the text between the tags remains, still
    // escaped as in the markup.
    const std::string example = page.substr(open + start.size(), close - open - start.size());
    EXPECT_EQ(
        example,
        "Name: Heinz Kowalski\nKürzel: HK\n1. Rößler\n2. &lt;b&gt;Nkemelu&lt;/b&gt;\n…\n20. …");
    // Written out as the example shows it, the tool takes it as a block.
    const std::vector<season::TipBlock> found = season::find_tips(
        "Name: Heinz Kowalski\nKürzel: HK\n1. Rößler\n2. <b>Nkemelu</b>\n…\n20. …\n",
        season::SeasonForm::scorer);
    // Stops the test here if nothing was found, because the next check reads the first element.
    // The lines with only an ellipsis must add no tips, which leaves two names.
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].text,
              "[[tipper]]\nname = \"Heinz Kowalski\"\nkurz = \"HK\"\ntips = [\n  \"Rößler\",\n  "
              "\"<b>Nkemelu</b>\",\n]\n");
}

TEST(TipFormPlainText, TheDeadlineIsShownAndThatItHasPassed) {
    common::TipForm form = scorer_form();
    EXPECT_EQ(common::tip_form_page(form).find("id=\"tippschluss\""), std::string::npos);
    form.deadline = 1787337000;
    form.deadline_text = "21.08.2026, 20:30 Uhr";
    // A page written in the very second of the deadline still announces it; one second later the
    // wording changes to the past. The limit itself thus counts as in time.
    form.written = *form.deadline;
    const std::string before = common::tip_form_page(form);
    EXPECT_NE(before.find("data-bis=\"1787337000\""), std::string::npos);
    EXPECT_NE(before.find(">Tippschluss: 21.08.2026, 20:30 Uhr.</p>"), std::string::npos);
    form.written = *form.deadline + 1;
    EXPECT_NE(common::tip_form_page(form).find(
                  ">Der Tippschluss war am 21.08.2026, 20:30 Uhr; Tips sind jetzt "
                  "nachgereicht.</p>"),
              std::string::npos);
}

}  // namespace
