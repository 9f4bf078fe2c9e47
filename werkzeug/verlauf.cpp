// tippspiel verlauf: the snapshots of the pool's history listed, renamed, removed, and the
// changes undone one by one; after every change the tippers' files are written again from the
// history, so that the next publishing carries the mend.
#include <sys/stat.h>

#include <charconv>
#include <cstddef>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/tippers_view.h"
#include "history/history.h"
#include "werkzeug/pools.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

namespace {

// A label as the date field could hold it: 1 to 20 characters, none a control character.
constexpr std::size_t longest_label = 20;

int usage() {
    std::cerr << "Aufruf: tippspiel verlauf [VINDEL01|marost01] [-C VERZEICHNIS] "
                 "[umbenennen NR \"NEU\" | loeschen NR | rueckgaengig]\n";
    return 2;
}

std::optional<std::size_t> number_of(const std::string& word) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

bool plain(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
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
        return usage();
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
        if (label.empty() || characters(label) > longest_label || !plain(label)) {
            std::cerr << "Der neue Name muss 1 bis 20 Zeichen haben, keine Steuerzeichen.\n";
            return 2;
        }
    }
    // The season and the tables first: a pool that cannot be read is refused before its
    // history changes.
    load_pool(pool);
    history::History history(pool.files.history);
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
    std::cout << "Handyseite, Chat-Text, CSV und Feed neu geschrieben.\n";
    return 0;
}

}  // namespace werkzeug
