// tippspiel verlauf: the snapshots of the pool's history listed, renamed, removed, and the
// changes undone one by one; after every change the tippers' files are written again from the
// history, so that the next publishing carries the mend.
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/tippers_view.h"
#include "history/history.h"
#include "history/safeguards.h"
#include "season/names.h"
#include "text/utf8.h"
#include "werkzeug/help.h"
#include "werkzeug/pools.h"
#include "werkzeug/publishing.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

namespace {

std::optional<std::size_t> number_of(const std::string& word) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

// Why a new label cannot be taken, none when it can: 1 to longest_label characters of UTF-8 as
// the history counts them, none that acts on the terminal or turns the text around it.
std::optional<std::string> label_refusal(const std::string& label) {
    const std::optional<std::u32string> characters = platform::utf8::strict_code_points(label);
    if (!characters) {
        return "Der neue Name ist kein UTF-8; ihn als UTF-8 eingeben (das Terminal auf UTF-8 "
               "stellen).";
    }
    if (characters->empty() || characters->size() > history::longest_label ||
        std::any_of(characters->begin(), characters->end(), season::acts_on_terminal)) {
        return "Der neue Name muss 1 bis 20 Zeichen haben, keine Steuer- oder Richtungszeichen.";
    }
    return std::nullopt;
}

// The time of a snapshot as the organiser reads it: local, to the minute.
std::string local(const std::string& taken) {
    std::tm utc{};
    if (strptime(taken.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc) == nullptr) {
        return taken;
    }
    const std::time_t when = timegm(&utc);
    std::tm shown{};
    localtime_r(&when, &shown);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &shown);
    return text;
}

int list(const std::vector<history::History::Listed>& all) {
    if (all.empty()) {
        std::cout << "Der Verlauf ist leer.\n";
        return 0;
    }
    std::cout << " Nr.  Zeit              Stand\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        std::cout << std::string(4 - std::min<std::size_t>(4, number.size()), ' ') << number << "  "
                  << local(all[i].taken) << "  " << all[i].label << '\n';
    }
    return 0;
}

const char* what_was(history::Change::Kind kind) {
    switch (kind) {
        case history::Change::added:
            return "Neuer Stand";
        case history::Change::corrected:
            return "Korrektur von Stand";
        case history::Change::renamed:
            return "Umbenennung von Stand";
        case history::Change::removed:
            return "Löschen von Stand";
    }
    return "";
}

}  // namespace

int verlauf(const common::Pool& pool, const Arguments& arguments) {
    const std::string command = arguments.empty() ? std::string() : arguments[0];
    const std::size_t expected = command == "umbenennen" ? 3 : command == "loeschen" ? 2 : 1;
    if (!(command.empty() || command == "umbenennen" || command == "loeschen" ||
          command == "rueckgaengig") ||
        (!command.empty() && arguments.size() != expected)) {
        return usage_error("verlauf");
    }
    // Only a history that is there: listing or mending never makes one.
    struct stat status {};
    if (::lstat(pool.files.history.c_str(), &status) != 0) {
        std::cout << "Kein Verlauf: " << pool.files.history << " gibt es hier nicht.\n";
        return command.empty() ? 0 : 1;
    }
    if (command.empty()) {
        return list(history::History(pool.files.history).list());
    }
    std::optional<std::size_t> number;
    std::string label;
    if (command != "rueckgaengig") {
        number = number_of(arguments[1]);
        if (!number) {
            std::cerr << "Keine Nummer eines Standes: \"" << arguments[1] << "\"\n";
            return 2;
        }
    }
    if (command == "umbenennen") {
        label = history::label_of(arguments[2]);
        if (platform::utf8::valid(label)) {
            label = season::normal_form(label);
        }
        if (const std::optional<std::string> refusal = label_refusal(label)) {
            std::cerr << *refusal << '\n';
            return 2;
        }
    }
    // The season and the tables first: a pool that cannot be read is refused before its
    // history changes.
    load_pool(pool);
    // The mends need the snapshots' labels and number, not their values.
    history::History history(pool.files.history, history::History::Values::of_the_last);
    const std::vector<history::Snapshot> before = history.snapshots();
    if (command == "rueckgaengig") {
        const auto change = history.undo();
        if (!change) {
            std::cout << "Nichts rückgängig zu machen.\n";
            return 1;
        }
        std::cout << "Rückgängig gemacht: " << what_was(change->kind) << " \"" << change->label
                  << "\".\n";
    } else {
        const history::Mend mend =
            command == "umbenennen" ? history.rename(*number, label) : history.remove(*number);
        if (mend == history::Mend::no_such_number) {
            std::cerr << "Einen Stand Nr. " << *number << " gibt es nicht (der Verlauf hat "
                      << before.size() << ").\n";
            return 1;
        }
        if (mend == history::Mend::label_taken) {
            std::cerr << "Einen Stand \"" << label << "\" gibt es schon.\n";
            return 1;
        }
        const std::string& old = before[*number - 1].label;
        if (command == "umbenennen") {
            std::cout << "Stand Nr. " << *number << " \"" << old << "\" heißt jetzt \"" << label
                      << "\".\n";
        } else {
            std::cout << "Stand Nr. " << *number << " \"" << old << "\" gelöscht.\n";
        }
    }
    common::write_phone_view_from_history(pool);
    std::cout << (history.snapshots(1).empty()
                      ? "Der Verlauf ist leer: Handyseite, Chat-Text, CSV und Feed entfernt.\n"
                      : "Handyseite, Chat-Text, CSV und Feed neu geschrieben.\n");
    mark_for_publishing(pool);
    return 0;
}

}  // namespace werkzeug
