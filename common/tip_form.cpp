/*
 * Builds the tip form as one HTML string and writes it to a file. tip_form_page works from top to
 * bottom, appending to a single string, with helpers for the choices, the deadline and the text
 * shown without script. The values for the script follow near the end as a JSON block, and the
 * script itself comes last. escape_html serves the markup and json_text the JSON block; the two
 * are not interchangeable. No state is kept between calls.
 */
#include "common/tip_form.h"

#include <map>

#include "common/classic_page.h"
#include "common/phone_page.h"
#include "files/files.h"

namespace common {

// A const at namespace scope has internal linkage unless it is declared extern, so the keyword is
// what lets these two names be shared between source files.
extern const std::string_view tip_form_css;
extern const std::string_view tip_form_script;

namespace {

// Text as a JSON string; < as \u003c so that nothing in it closes the script element.
std::string json_text(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 umlaut are negative and would count as
        // control characters in the test below; as unsigned values they are 128 or more and pass
        // through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '<') {
            json += "\\u003c";
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            json += "\\u00";
            json += hex[byte >> 4];
            json += hex[byte & 15];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// Returns plain text; tip_form_page escapes it for HTML in the head and heading, and separately
// for JSON in the data block. Without a season name the blank before it goes too.
std::string title_of(const TipForm& form) {
    return "Tippschein " + form.pool_name +
           (form.season_name.empty() ? "" : " " + form.season_name);
}

// The list to choose from: the scorers under their clubs, or the clubs.
std::string choices(const TipForm& form) {
    std::string html = "<div class=\"choices\" id=\"auswahl\">\n";
    // The escaped name goes in twice, as the button's label and as data-name, which holds the name
    // alone even when something is put into the empty span.
    const auto item = [](const TipForm::Choice& choice) {
        const std::string name = escape_html(choice.name);
        return "<li><button type=\"button\" data-name=\"" + name + "\" aria-pressed=\"false\">" +
               name + "<span class=\"sr\"></span></button></li>\n";
    };
    if (form.scorer_pool) {
        // The outer loop runs over the clubs, so the sections follow form.clubs while the scorers
        // keep their own order within a club. A scorer appears only if his club code is in
        // form.clubs.
        for (const std::string& club : form.clubs) {
            std::string items;
            for (const TipForm::Choice& choice : form.choices) {
                items += choice.club == club ? item(choice) : "";
            }
            // A club without a scorer to choose gets no heading.
            if (!items.empty()) {
                html += "<section data-club=\"" + escape_html(club) + "\"><h3>" +
                        escape_html(club) + "</h3>\n<ul>\n" + items + "</ul></section>\n";
            }
        }
    } else {
        html += "<section><h3>Die Vereine</h3>\n<ul>\n";
        for (const TipForm::Choice& choice : form.choices) {
            html += item(choice);
        }
        html += "</ul></section>\n";
    }
    return html + "</div>\n";
}

// Until when tips are taken; after it, that they come late. The script says so too when the
// page was written before and is read after it.
std::string deadline_paragraph(const TipForm& form) {
    if (!form.deadline) {
        return {};
    }
    const std::string when = escape_html(form.deadline_text);
    // The comparison is strict: with a deadline of 1000, a page written at 1000 still announces
    // the deadline, and one written at 1001 says it has passed.
    const bool passed = form.written > *form.deadline;
    // data-bis carries the deadline in seconds and data-vorbei the late wording, so that the text
    // can be swapped later without composing it again. The wording stands here twice and has to be
    // changed in both places.
    return "<p id=\"tippschluss\" class=\"deadline\" data-bis=\"" + std::to_string(*form.deadline) +
           "\" data-vorbei=\"Der Tippschluss war am " + when +
           "; Tips sind jetzt nachgereicht.\">" +
           (passed ? "Der Tippschluss war am " + when + "; Tips sind jetzt nachgereicht."
                   : "Tippschluss: " + when + ".") +
           "</p>\n";
}

// What a tipper without script does: a message in the form the organiser's tool reads, a name
// line, a short-name line and the picks numbered, with the pool's own first choices as the
// example.
std::string without_script(const TipForm& form, const std::string& to) {
    // to is finished HTML and goes in as it is; escaping it here would show the mailto link as
    // text.
    const bool scorers = form.scorer_pool;
    const std::size_t wanted = scorers ? 20 : form.choices.size();
    std::string example = "Name: Heinz Kowalski\nKürzel: HK\n";
    // At most two choices serve as the example, fewer if the pool has fewer. With 18 clubs the
    // lines are numbered 1 and 2, then comes an ellipsis, then 18; that last number must agree
    // with wanted in tip_form_page.
    for (std::size_t i = 0; i < 2 && i < form.choices.size(); ++i) {
        example += std::to_string(i + 1) + ". " + escape_html(form.choices[i].name) + "\n";
    }
    example += "…\n" + std::to_string(wanted) + ". …";
    return "<noscript><p>Ohne JavaScript lässt sich hier nichts antippen: schreibe eine "
           "Nachricht " +
           to +
           " in dieser Form, jede Angabe auf einer eigenen Zeile: „Name:“ und dein Name, "
           "„Kürzel:“ und ein Kürzel aus 2 oder 3 Buchstaben, dann " +
           std::string(scorers ? "deine 20 Torschützen aus der Liste unten, Rang 1 zuerst"
                               : "alle Vereine der Liste unten in deiner Reihenfolge, Platz 1 "
                                 "zuerst") +
           ", nummeriert:</p>\n<pre class=\"example\">" + example +
           "</pre>\n<p>Ausgedruckt ist diese Seite ein Tippschein zum Ausfüllen.</p></noscript>\n";
}

}  // namespace

std::string tip_form_page(const TipForm& form) {
    const bool scorers = form.scorer_pool;
    // A scorer pool asks for 20 picks however many scorers are listed; a club table asks for every
    // club, so 18 clubs give 18 places.
    const std::size_t wanted = scorers ? 20 : form.choices.size();
    const std::string count = std::to_string(wanted);
    const std::string title = escape_html(title_of(form));
    const std::string to = form.address.empty()
                               ? "an den Spielleiter"
                               : "an <a href=\"mailto:" + escape_html(form.address) + "\">" +
                                     escape_html(form.address) + "</a>";
    std::string page = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<meta name=\"robots\" content=\"noindex\">\n";
    page += "<meta name=\"description\" content=\"" + title +
            (scorers ? ": deine 20 Torschützen in deiner Reihenfolge wählen und dem Spielleiter "
                       "schicken."
                     : ": deine Abschlusstabelle aller Vereine aufstellen und dem Spielleiter "
                       "schicken.") +
            "\">\n";
    // The empty data: icon keeps browsers from requesting a favicon, so the page needs no second
    // file for it.
    page += "<title>" + title + "</title>\n<link rel=\"icon\" href=\"data:,\">\n";
    page += "<style>\n" + std::string(tip_form_css) + "</style>\n</head>\n<body>\n<main>\n";
    page += "<nav aria-label=\"Seiten des Tippspiels\"><a href=\"" + escape_html(form.phone_page) +
            "\">Zum Spielstand " + escape_html(form.pool_name) + "</a></nav>\n";
    page += "<h1>" + title + "</h1>\n";
    if (scorers) {
        page += "<p>Wähle " + count +
                " Torschützen in deiner Reihenfolge, Rang 1 zuerst. Jedes Tor eines Torschützen "
                "bringt dir Tore × (51 − Rang) Punkte: auf Rang 1 also 50 Punkte je Tor, auf "
                "Rang 20 noch 31.</p>\n";
    } else {
        page += "<p>Stelle deine Abschlusstabelle auf: alle " + count +
                " Vereine, Platz 1 zuerst. Jede Abweichung von der echten Tabelle kostet "
                "Punkte; wer am Ende die wenigsten hat, gewinnt.</p>\n";
    }
    page += deadline_paragraph(form);
    page += missing_tippers_html({form.missing, {}});
    page += without_script(form, to);
    page += "<form id=\"tippschein\" action=\"#\">\n";
    page +=
        "<h2>1. Wer tippt?</h2>\n"
        "<label for=\"name\">Dein Name (höchstens 20 Zeichen)</label>\n"
        "<input id=\"name\" name=\"name\" autocomplete=\"name\" maxlength=\"40\">\n"
        "<p class=\"msg\" id=\"name-msg\" aria-live=\"polite\"></p>\n"
        "<label for=\"kurz\">Kürzel (2 oder 3 Buchstaben oder Ziffern)</label>\n"
        "<input id=\"kurz\" name=\"kurz\" maxlength=\"3\" autocapitalize=\"characters\" "
        "autocomplete=\"off\">\n"
        "<p class=\"msg\" id=\"kurz-msg\" aria-live=\"polite\"></p>\n";
    page +=
        std::string("<h2>2. ") + (scorers ? "Deine 20 Torschützen" : "Deine Tabelle") + "</h2>\n";
    // The picks go below the choices, and the count stays at the foot of the screen while the
    // choices are in view (sticky within the form): a tap never moves the choice that the next
    // tap aims at.
    page += "<p class=\"note needs-js\">" +
            std::string(scorers ? "Tippe die Torschützen in deiner Reihenfolge an; deine "
                                  "Reihenfolge steht unter der Auswahl, dort verschieben ▲ und ▼ "
                                  "einen, ✕ nimmt ihn heraus."
                                : "Tippe die Vereine in deiner Reihenfolge an, Platz 1 zuerst; "
                                  "deine Reihenfolge steht unter der Auswahl, dort verschieben ▲ "
                                  "und ▼ einen, ✕ nimmt ihn heraus.") +
            "</p>\n";
    // One empty item per pick, numbered by the list itself, gives the lines of the paper form;
    // aria-hidden keeps screen readers from reading out a row of empty entries.
    page += "<ol class=\"paper\" aria-hidden=\"true\">";
    for (std::size_t line = 0; line < wanted; ++line) {
        page += "<li></li>";
    }
    page += "</ol>\n";
    if (scorers) {
        page +=
            "<label for=\"suche\" class=\"needs-js\">Suchen (ein paar Buchstaben des Namens "
            "oder des Vereins)</label>\n<input id=\"suche\" type=\"search\" "
            "class=\"needs-js\" autocomplete=\"off\">\n";
    }
    page += std::string("<h3 class=\"sr\">") +
            (scorers ? "Die Torschützen nach Vereinen" : "Zur Auswahl") + "</h3>\n";
    page += choices(form);
    page +=
        "<p id=\"anzahl\" class=\"count needs-js\" aria-live=\"polite\"></p>\n"
        "<div class=\"needs-js\">\n<h3>Deine Reihenfolge</h3>\n"
        "<ol class=\"picks\" id=\"picks\" aria-label=\"Deine Reihenfolge\"></ol>\n</div>\n";
    page +=
        "<div class=\"needs-js\">\n<h2>3. Abschicken</h2>\n"
        "<p class=\"msg\" id=\"stand\" aria-live=\"polite\"></p>\n"
        "<label for=\"block\">Dein Tippschein für die Saisondatei</label>\n"
        "<textarea id=\"block\" rows=\"10\" readonly></textarea>\n"
        "<div class=\"actions\"><button type=\"button\" id=\"kopieren\" "
        "disabled>Kopieren</button><button type=\"button\" id=\"senden\" "
        "disabled>Senden</button><button type=\"button\" id=\"neu\">Neu "
        "beginnen</button></div>\n</div>\n";
    page += "<p class=\"note\">Den Tippschein " + to +
            " schicken; er trägt deine Tips so in die Saisondatei ein, wie sie hier stehen.</p>\n";
    page += "</form>\n</main>\n";

    std::string taken;
    // Each tipper becomes a pair of name and short name, and the comma is put before every pair
    // but the first, as in ["A","AA"],["B","BB"].
    for (const TipForm::Taken& tipper : form.tippers) {
        taken += std::string(taken.empty() ? "" : ",") + "[" + json_text(tipper.name) + "," +
                 json_text(tipper.short_name) + "]";
    }
    // The type application/json makes this a data block that the browser does not run. count goes
    // in as a bare number, while the texts pass through json_text. The value of speicher joins the
    // file name and the season name, so it changes when either does.
    page += "<script type=\"application/json\" id=\"daten\">{\"art\":" +
            json_text(scorers ? "tips" : "tabelle") + ",\"anzahl\":" + count +
            ",\"platz\":" + json_text(scorers ? "Rang" : "Platz") +
            ",\"eins\":" + json_text(scorers ? "Torschütze" : "Verein") +
            ",\"mehrere\":" + json_text(scorers ? "Torschützen" : "Vereine") + ",\"vergeben\":[" +
            taken + "],\"an\":" + json_text(form.address) +
            ",\"betreff\":" + json_text(title_of(form)) +
            ",\"speicher\":" + json_text("tippschein:" + form.file + ":" + form.season_name) +
            "}</script>\n";
    // An inline script runs as soon as it is parsed, when elements further down do not exist yet,
    // so it stands after the form and the data block. It goes in unescaped and therefore must not
    // contain its own closing tag.
    page += "<script>\n" + std::string(tip_form_script) + "</script>\n</body>\n</html>\n";
    return page;
}

void write_tip_form(const TipForm& form) {
    // The page is built completely before replace_file is called, so an exception while building
    // it leaves the old file untouched.
    platform::replace_file(site_file(form.file), tip_form_page(form));
}

}  // namespace common
