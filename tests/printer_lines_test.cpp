/*
 * Feeds werkzeug::printer_lines the tab-separated job lines of a print run and compares the German
 * closing text it returns. The table covers each kind of line, escapes and malformed input; the
 * second test covers the limit on how many lines are read.
 */
#include "werkzeug/printer_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* what;
    const char* jobs;
    const char* expected;
};

// Messages and hand-overs keep their input order, while PDFs are gathered into one summary at the
// end, even when their lines came first. One PDF is named on the summary line itself; two give a
// count and an indented line each.
TEST(PrinterLines, JobLinesBecomeTheClosingLines) {
    // In the escape case the job text holds a\\b, which becomes a\b. The written-out \t in q\tx
    // first becomes a tab and is then dropped as a control character, leaving qx; the escape byte
    // before [2J goes the same way.
    const Case cases[] = {
        {"nothing done, nothing said", "", ""},
        {"one PDF", "pdf\tDruck/Druck-1.pdf\n",
         "1 Bericht als PDF in /home/otto/pool/Druck: Druck-1.pdf\n"},
        {"several PDFs, each on a line of its own, after the hand-overs",
         "pdf\tDruck/Druck-1.pdf\ngedruckt\tDruck/Druck-1.pdf\tbuero\tAuftrag buero-7\n"
         "pdf\tDruck/Druck-2.pdf\ngedruckt\tDruck/Druck-2.pdf\t\t\n",
         "Gedruckt: Druck-1.pdf an die Druckerwarteschlange buero übergeben: Auftrag buero-7\n"
         "Gedruckt: Druck-2.pdf an die Druckerwarteschlange des Systems übergeben\n"
         "2 Berichte als PDF in /home/otto/pool/Druck:\n  Druck-1.pdf\n  Druck-2.pdf\n"},
        {"not printed, and a message of the converter's, in the order they came",
         "meldung\tDruck: 1 unfertige Datei eines abgebrochenen Druckauftrags entfernt\n"
         "pdf\tDruck/Druck-1.pdf\nnicht-gedruckt\tDruck/Druck-1.pdf\tlp endete mit Status 1\n",
         "Drucker: Druck: 1 unfertige Datei eines abgebrochenen Druckauftrags entfernt\n"
         "Nicht gedruckt: Druck-1.pdf, lp endete mit Status 1\n"
         "1 Bericht als PDF in /home/otto/pool/Druck: Druck-1.pdf\n"},
        {"escapes undone, control characters dropped",
         "gedruckt\tDruck/a\\\\b.pdf\tq\\tx\tAntwort\x1b[2J\\nweiter\n",
         "Gedruckt: a\\b.pdf an die Druckerwarteschlange qx übergeben: Antwort[2Jweiter\n"},
        {"a kind not known and a line short of fields are passed over",
         "vorschau\tDruck/x.pdf\ngedruckt\tDruck/y.pdf\n\npdf\n", ""},
        {"a last line without its line end still counts", "pdf\tDruck/Druck-1.pdf",
         "1 Bericht als PDF in /home/otto/pool/Druck: Druck-1.pdf\n"},
        {"a name outside Druck/ keeps its path", "pdf\t/anderswo/x.pdf\n",
         "1 Bericht als PDF in /home/otto/pool/Druck: /anderswo/x.pdf\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(werkzeug::printer_lines(c.jobs, "/home/otto/pool"), c.expected) << c.what;
    }
}

// Of the messages 0 to 249 the first 200 are taken, so 199 is the last to appear. The line end in
// each searched text makes the whole number match.
TEST(PrinterLines, ReadsABoundedNumberOfLines) {
    std::string jobs;
    for (int i = 0; i < 250; ++i) {
        jobs += "meldung\tZeile " + std::to_string(i) + '\n';
    }
    const std::string said = werkzeug::printer_lines(jobs, "/p");
    EXPECT_NE(said.find("Drucker: Zeile 199\n"), std::string::npos);
    EXPECT_EQ(said.find("Drucker: Zeile 200\n"), std::string::npos);
}

}  // namespace
