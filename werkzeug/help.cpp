/*
 * Keeps one table of subcommand help texts and answers questions about a command line from it. A
 * caller looks up an entry by name, and that entry then drives both the printed help and the check
 * for unknown options, so the text and the accepted options are maintained side by side. The
 * functions that scan arguments treat the first "--" as the end of options. They need that marker
 * still in place, so the step that removes it has to come after them.
 */
#include "werkzeug/help.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>

#include "werkzeug/lines.h"

namespace werkzeug {

namespace {

constexpr std::string_view program_word =
    "  VINDEL01|marost01  das Programm, dessen Tippspiel es ist (Standard: VINDEL01)\n";
constexpr std::string_view directory_word =
    "  -C VERZEICHNIS     das Tippspiel in VERZEICHNIS (Standard: das aktuelle Verzeichnis)\n";

// Each entry holds the name, the call line, the description and the accepted options. An option
// shown in the call line must also stand in the last list, or unknown_option reports it. The size
// has to grow with the table: an eighth entry would not compile, while a size too large leaves
// entries with an empty name that help_of("") would find.
const std::array<CommandHelp, 7> helps{{
    {"verlauf",
     "tippspiel verlauf [VINDEL01|marost01] [-C VERZEICHNIS] "
     "[umbenennen NR \"NEU\" | loeschen NR | rueckgaengig]",
     "Zeigt die Stände des Verlaufs mit Nummer, Zeit und Namen; umbenennen gibt Stand NR\n"
     "einen neuen Namen (1 bis 20 Zeichen), loeschen entfernt ihn, rueckgaengig nimmt die\n"
     "letzte Änderung des Verlaufs zurück. Danach werden Handyseite, Chat-Text, CSV und Feed\n"
     "neu geschrieben und beim nächsten Lauf von tippspiel veröffentlicht.\n",
     {}},
    {"tippschein",
     "tippspiel tippschein [VINDEL01|marost01] [-C VERZEICHNIS]",
     "Schreibt den Tippschein der Saisondatei nach D/HTML/ (tortip-tippschein.html,\n"
     "tabtip-tippschein.html), auch bevor ein Tipper in der Saisondatei steht.\n",
     {}},
    {"tipps",
     "tippspiel tipps [VINDEL01|marost01] [-C VERZEICHNIS] [--ersetzen] [--nachreichen] DATEI… "
     "(- für die Standardeingabe)",
     "Übernimmt die Tips aus Chat-Exporten oder Mailtext in die Saisondatei, jeden Block\n"
     "geprüft wie die Saisondatei. --ersetzen ersetzt die Tips eines Tippers, der schon\n"
     "darin steht; --nachreichen nimmt auch Blöcke, die nach dem tippschluss kamen.\n"
     "Rückgabewert 0: alle Blöcke übernommen, 1: einige, 2: keiner.\n",
     {"--ersetzen", "--nachreichen"}},
    {"neue-saison",
     "tippspiel neue-saison [VINDEL01|marost01] [-C VERZEICHNIS] [NAME] "
     "[--liga LIGA --jahr JAHR [--torschuetzen N] [--ja]]",
     "Schließt die Saison ab: Datendatei, Verlauf, eine Kopie der Saisondatei und die Seiten\n"
     "der Tipper nach Saisons/NAME/, eine Kopie der Seiten nach D/HTML/saison-NAME/, alles\n"
     "oder nichts. Die Saisondatei bleibt ohne Tipper für die neue Saison. NAME ist das\n"
     "saison der Saisondatei, sonst die Jahre des Verlaufs, sonst wird er erfragt. Mit\n"
     "--liga und --jahr schreibt es danach die Saisondatei der nächsten Saison wie\n"
     "tippspiel saisondatei.\n",
     {"--liga", "--jahr", "--torschuetzen", "--ja"}},
    {"einstellungen",
     "tippspiel einstellungen [-C VERZEICHNIS]",
     "Zeigt die Einstellungen aus tippspiel.toml als Zeilen SCHLÜSSEL=WERT, wie tippspiel\n"
     "sie liest.\n",
     {}},
    {"ergebnisse",
     "tippspiel ergebnisse [VINDEL01|marost01] [-C VERZEICHNIS] [--spieltag N] [--datei DATEI…] "
     "[--ja] [--seiten DATUM] [--zuordnen]",
     "Übernimmt die Tore oder die Tabelle der Liga, die die Saisondatei nennt, für die Vereine\n"
     "und Torschützen ihrer [[zuordnung]]: zeigt jede Änderung und schreibt die Datendatei nach\n"
     "einem Ja (ohne Terminal nur mit --ja). --seiten schreibt auch die Seiten unter DATUM,\n"
     "--datei liest gespeicherte Antworten oder eine eingefügte Liste, --zuordnen schlägt den\n"
     "Block [[zuordnung]] vor. Rückgabewert 3, wenn niemand Ja gesagt hat.\n",
     {"--spieltag", "--datei", "--ja", "--seiten", "--zuordnen"}},
    {"saisondatei",
     "tippspiel saisondatei [VINDEL01|marost01] [-C VERZEICHNIS] --liga LIGA --jahr JAHR "
     "[--torschuetzen N] [--ja]",
     "Schreibt die Saisondatei einer neuen Saison aus den Vereinen der Liga in diesem Jahr und,\n"
     "für VINDEL01, den N besten Torschützen des Jahres davor, mit ausgefüllter [[zuordnung]],\n"
     "nach einem Ja (ohne Terminal nur mit --ja). Abgelehnt, solange die Saison läuft.\n",
     {"--liga", "--jahr", "--torschuetzen", "--ja"}},
}};

bool help_word(std::string_view word) { return word == "--help" || word == "-h"; }

}  // namespace

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid and must not be freed; nullptr means no such command.
const CommandHelp* help_of(std::string_view name) {
    const auto found = std::ranges::find(helps, name, &CommandHelp::name);
    return found == helps.end() ? nullptr : &*found;
}

void write_help(const CommandHelp& help, std::ostream& out) {
    out << wrapped("Aufruf: " + std::string(help.call) + "\n", 80) << help.what;
    // The call line itself decides whether the program word is explained: einstellungen does not
    // mention VINDEL01 and so skips it.
    if (help.call.find("VINDEL01") != std::string_view::npos) {
        out << program_word;
    }
    out << directory_word;
}

// Returns 2 even for a name not in the table, in which case nothing is printed.
int usage_error(std::string_view name) {
    if (const CommandHelp* help = help_of(name)) {
        std::cerr << wrapped("Aufruf: " + std::string(help->call) + "\n", 80)
                  << "Mehr mit: tippspiel " << help->name << " --help\n";
    }
    return 2;
}

// Returns the first offending word as a pointer into arguments, so it is valid only while that
// list lives unchanged. Words are compared whole, so "--jahr=2024" is unknown although "--jahr" is
// listed. No entry lists -C, so it is reported too if still present.
const std::string* unknown_option(const CommandHelp& help, const Arguments& arguments) {
    for (const std::string& word : arguments) {
        if (word == "--") {
            return nullptr;
        }
        // The size test lets a lone "-" through, which tipps takes as standard input. Option
        // values are not skipped: in "--spieltag -3" the "-3" is reported.
        if (word.size() > 1 && word.front() == '-' && !help_word(word) &&
            std::ranges::find(help.options, word) == help.options.end()) {
            return &word;
        }
    }
    return nullptr;
}

// Drops only the first "--"; options before it and any later "--" stay. From "--ja -- -x" it makes
// "--ja -x", where "-x" would now look like an option.
Arguments operands(const Arguments& arguments) {
    Arguments kept = arguments;
    if (const auto end = std::ranges::find(kept, "--"); end != kept.end()) {
        kept.erase(end);
    }
    return kept;
}

// A help word counts anywhere before "--", even where an option's value would stand.
bool asks_for_help(const Arguments& arguments) {
    for (const std::string& word : arguments) {
        if (word == "--") {
            return false;
        }
        if (help_word(word)) {
            return true;
        }
    }
    return false;
}

}  // namespace werkzeug
