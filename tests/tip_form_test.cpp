#include "common/tip_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    EXPECT_NE(page.find("Tore × (51 − Rang)"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"mailto:tipps@example.org\">"), std::string::npos);
    // Nothing loaded from elsewhere: no source, no style sheet, no address but the mail's.
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_EQ(page.find("rel=\"stylesheet\""), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);
}

TEST(TipForm, NamesAreTextInTheMarkupAndInTheData) {
    const std::string page = common::tip_form_page(scorer_form());
    // The clubs in the season's order, each with its scorers; a club without any is left out.
    const std::size_t fcb = page.find("<section data-club=\"FCB\"><h3>FCB</h3>");
    const std::size_t bvb = page.find("<section data-club=\"BVB\"><h3>BVB</h3>");
    ASSERT_NE(fcb, std::string::npos);
    ASSERT_NE(bvb, std::string::npos);
    EXPECT_LT(page.find("data-name=\"Pfeiffer\""), bvb);
    EXPECT_GT(page.find("data-name=\"Pfeiffer\""), fcb);
    EXPECT_EQ(page.find("data-club=\"SC\""), std::string::npos);
    EXPECT_NE(page.find("data-name=\"&lt;b&gt;Nkemelu&lt;/b&gt;\""), std::string::npos);
    EXPECT_EQ(page.find("<b>Nkemelu"), std::string::npos);
    // A taken name cannot end the data's script element.
    EXPECT_NE(page.find("\"vergeben\":[[\"Anna \\u003c/script>\\u003cscript>alert(1)\",\"AB\"]]"),
              std::string::npos);
    EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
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
        form.choices.push_back({club, ""});
    }
    const std::string page = common::tip_form_page(form);
    EXPECT_NE(page.find("<title>Tippschein Tabellentip</title>"), std::string::npos);
    EXPECT_NE(page.find("\"art\":\"tabelle\",\"anzahl\":3"), std::string::npos);
    EXPECT_NE(page.find("alle 3 Vereine, Platz 1 zuerst"), std::string::npos);
    EXPECT_NE(page.find("an den Spielleiter"), std::string::npos);
    EXPECT_EQ(page.find("id=\"suche\""), std::string::npos);
}

}  // namespace
