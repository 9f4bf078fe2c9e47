#include "escp2pdf/pdf_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "escp/interpreter.h"

namespace {

TEST(PdfName, TitlesSpeltForAFileName) {
    struct Case {
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"Spielstand Torschützen", "Spielstand-Torschuetzen"},
        {"ÄÖÜ äöü ß", "AeOeUe-aeoeue-ss"},
        {"Café Niño, Ørsted", "Cafe-Nino-Orsted"},
        {"  --Tabelle: 1./2. Liga (Stand 24.12.)  ", "Tabelle-1-2-Liga-Stand-24-12"},
        {"│ Platz │ Name │", "Platz-Name"},
        {"../../etc/passwd", "etc-passwd"},
        {"日本", ""},
        {"\xff\xfe broken", "broken"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(escp2pdf::title_for_name(c.text), c.title);
    }
    // Long lines are cut, without a hyphen at the end.
    const std::string long_title = escp2pdf::title_for_name(std::string(59, 'x') + " yyyyy");
    // Joined in full the title would have 65 characters; the cut drops the y's and the hyphen
    // before them.
    EXPECT_EQ(long_title, std::string(59, 'x'));
}

TEST(PdfName, TheFirstLineOfTheFirstPageNamesThePdf) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    escp::Interpreter interpreter(escp::PaperSize::a4);
    // A double-width title in two styles, a rule under it and the rest of the report.
    interpreter.feed(
        "\x1bW\x01Spielstand \x1b"
        "E"
        "Torsch\x81tzen\x1b"
        "F\x1bW\x00\r\n\xc4\xc4\xc4\r\nMayer 12\r\n");
    const escp::Document document = interpreter.finish_job();
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(escp2pdf::first_line(document.pages[0]), "Spielstand Torschützen");
    EXPECT_EQ(escp2pdf::pdf_stem(1798155202, escp2pdf::first_line(document.pages[0])),
              "Druck-2026-12-24-233322-Spielstand-Torschuetzen");
    EXPECT_EQ(escp2pdf::pdf_stem(1798155202, ""), "Druck-2026-12-24-233322");

    // A line printed twice over itself reads once.
    escp::Interpreter overprinting(escp::PaperSize::a4);
    overprinting.feed("Zeile\rZeile\r\n");
    EXPECT_EQ(escp2pdf::first_line(overprinting.finish_job().pages.at(0)), "Zeile");
}

// The pool's two reports of each program are told apart, in the PDF's title and so in its name,
// and say which program printed them; any other stream is called by its first line alone.
TEST(PdfName, ThePoolsReportsHaveTitlesOfTheirOwnAndTheirProgramAsAuthor) {
    struct Case {
        const char* stream;  // CP437
        const char* title;
        const char* author;
        const char* stem;
    };
    const Case cases[] = {
        {"Spielstand Torsch\x81tzen\r\n\xb3 1. \xb3 2. \r\n\xc4\xc5\xc4\r\n",
         "Spielstand Torschützen – alle Tips", "VINDEL01",
         "Druck-2026-12-24-233322-Spielstand-Torschuetzen-alle-Tips"},
        {"          Spielstand Torsch\x81tzen\r\n 1. Anna  12\r\n", "Spielstand Torschützen",
         "VINDEL01", "Druck-2026-12-24-233322-Spielstand-Torschuetzen"},
        {"Spielstand Tabellentip\r\n\xc4\xc5\xc4\r\n", "Spielstand Tabellentip – alle Tips",
         "marost01", "Druck-2026-12-24-233322-Spielstand-Tabellentip-alle-Tips"},
        {"Spielstand Tabellentip\r\n", "Spielstand Tabellentip", "marost01",
         "Druck-2026-12-24-233322-Spielstand-Tabellentip"},
        {"Rechnung\r\n\xc4\xc5\xc4\r\n", "Rechnung", "", "Druck-2026-12-24-233322-Rechnung"},
    };
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        escp::Interpreter interpreter(escp::PaperSize::a4);
        interpreter.feed(c.stream);
        const escp::Document document = interpreter.finish_job();
        ASSERT_EQ(document.pages.size(), 1u);
        const escp2pdf::JobNames names = escp2pdf::names_of(document.pages[0]);
        EXPECT_EQ(names.title, c.title);
        EXPECT_EQ(names.author, c.author);
        EXPECT_EQ(escp2pdf::pdf_stem(1798155202, names.title), c.stem);
    }
}

}  // namespace
