#include "history/safeguards.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>

#include "files/trust.h"
#include "modules/module.h"
#include "runtime/run_time_error.h"

namespace history {

namespace {

// Far above the 20 characters of a time as the history writes it (2026-12-25T18:30:00Z).
constexpr std::size_t longest_time = 32;

// Far above the longest row the programs write (a name and a few numbers), far below what a
// page could take.
constexpr int longest_row = 16 * 1024;

// The few SQLite calls of these checks, from the library history.cpp has loaded already.
struct Calls {
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_limit) limit;
};

const Calls& calls() {
    static const Calls loaded = [] {
        const platform::Loaded library = platform::open_system_library("libsqlite3.so.0");
        const auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.handle == nullptr ? nullptr : platform::symbol(library.handle, name));
            if (function == nullptr) {
                platform::fail(platform::error_number::history_failed, "libsqlite3.so.0");
            }
        };
        Calls found{};
        find(found.open_v2, "sqlite3_open_v2");
        find(found.close, "sqlite3_close");
        find(found.exec, "sqlite3_exec");
        find(found.limit, "sqlite3_limit");
        return found;
    }();
    return loaded;
}

// A statement as it is compared: its blanks, tabs and line ends as one blank each.
std::string collapsed(const std::string& sql) {
    std::string kept;
    for (const char c : sql) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!space) {
            kept += c;
        } else if (!kept.empty() && kept.back() != ' ') {
            kept += ' ';
        }
    }
    return kept;
}

// Text of the file as a message quotes it: its control characters, which would act on the
// terminal, as U+XXXX, and of a long text its first 60 bytes and "…".
std::string shown(const std::string& text) {
    std::string kept;
    std::size_t i = 0;
    // Cut only before the first byte of a character, never inside one.
    for (; i < text.size() && (i < 60 || (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80);
         ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (code < 0x20 || code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "U+%04X", static_cast<unsigned>(code));
            kept += escaped;
        } else {
            kept += text[i];
        }
    }
    return i < text.size() ? kept + "…" : kept;
}

// One entry of sqlite_master: type, name, table and the statement that made it (none for the
// indexes of a primary key or UNIQUE).
using Entry = std::tuple<std::string, std::string, std::string, std::string>;

int add_entry(void* entries, int columns, char** values, char** /*names*/) {
    if (columns == 4) {
        const auto text = [&](int i) { return values[i] == nullptr ? "" : std::string(values[i]); };
        static_cast<std::set<Entry>*>(entries)->insert(
            {text(0), text(1), text(2), collapsed(text(3))});
    }
    return 0;
}

// The entries of the database's schema; none in entries and false when it cannot be read.
bool read_schema(sqlite3* db, std::set<Entry>& entries) {
    return calls().exec(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", add_entry,
                        &entries, nullptr) == SQLITE_OK;
}

// How the message names an entry of a kind, and the pronoun that refers to it.
std::pair<std::string, std::string> kind_of(const std::string& type) {
    if (type == "table") {
        return {"eine Tabelle", "die"};
    }
    if (type == "index") {
        return {"einen Index", "den"};
    }
    if (type == "view") {
        return {"eine Sicht (view)", "die"};
    }
    if (type == "trigger") {
        return {"einen Trigger", "den"};
    }
    return {"einen Eintrag der Art \"" + shown(type) + "\"", "den"};
}

}  // namespace

void refuse_foreign_side_files(const std::string& database) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string side = database + suffix;
        struct stat status {};
        if (::lstat(side.c_str(), &status) != 0) {
            continue;  // none there, or out of reach: SQLite then cannot take it either
        }
        // In a pool shared for writing the side files are the group's to write as the history
        // is: only their kind and owner count.
        const platform::Distrust why = platform::distrust(status, side, {});
        if (!why || why.reason == platform::Distrust::Reason::others_may_change) {
            continue;
        }
        std::string explanation = why.message;
        explanation += "; der Verlauf wird damit weder zurückgesetzt noch ergänzt. Die Datei ";
        explanation += "entfernen (rm " + side + ") und die Seiten noch einmal schreiben";
        platform::fail_explained(platform::error_number::access_denied, side, explanation);
    }
}

void limit_lengths(sqlite3* db) { calls().limit(db, SQLITE_LIMIT_LENGTH, longest_row); }

void refuse_foreign_schema(sqlite3* db, const std::string& path, const char* ddl) {
    std::set<Entry> own;
    sqlite3* model = nullptr;
    const bool made =
        calls().open_v2(":memory:", &model, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        calls().exec(model, ddl, nullptr, nullptr, nullptr) == SQLITE_OK && read_schema(model, own);
    calls().close(model);
    if (!made) {
        platform::fail(platform::error_number::internal_error, "schema");
    }
    std::set<Entry> found;
    if (!read_schema(db, found)) {
        platform::fail(platform::error_number::history_failed, path);
    }
    for (const Entry& entry : found) {
        if (own.contains(entry)) {
            continue;
        }
        const auto& [type, name, table, sql] = entry;
        bool same_name = false;
        for (const Entry& mine : own) {
            same_name = same_name || std::get<1>(mine) == name;
        }
        const auto [kind, pronoun] = kind_of(type);
        std::string explanation = path;
        explanation += ": der Verlauf enthält " + kind;
        explanation += " \"" + shown(name) + "\", ";
        explanation +=
            same_name ? "anders angelegt als vom Programm" : pronoun + " das Programm nicht anlegt";
        explanation += "; er wurde nicht verändert. Die Datei beiseitelegen (mv " + path;
        explanation += " " + path + ".alt); der nächste Stand beginnt einen neuen Verlauf";
        platform::fail_explained(platform::error_number::history_failed, path, explanation);
    }
}

void damaged(const std::string& path, const std::string& reason) {
    platform::fail_explained(platform::error_number::history_failed, path,
                             path + " ist beschädigt: " + reason +
                                 "; die Seiten bleiben, wie sie waren. Eine Sicherung des "
                                 "Verlaufs zurückholen oder die Datei beiseitelegen");
}

int checked(std::int64_t number, std::int64_t least, std::int64_t most, const std::string& path,
            const char* what) {
    if (number < least || number > most) {
        damaged(path, std::string(what) + " " + std::to_string(number) + " (erlaubt " +
                          std::to_string(least) + " bis " + std::to_string(most) + ")");
    }
    return static_cast<int>(number);
}

void check_snapshot(const Snapshot& snapshot, const std::string& path) {
    std::size_t characters = 0;
    for (const char byte : snapshot.label) {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    const std::string at =
        "Stand \"" + shown(characters <= longest_label ? snapshot.label : std::string()) + "\"";
    if (characters > longest_label) {
        damaged(path, "eine Bezeichnung mit " + std::to_string(characters) +
                          " Zeichen (höchstens " + std::to_string(longest_label) + ")");
    }
    if (snapshot.taken.size() > longest_time) {
        damaged(path,
                at + ": eine Zeitangabe mit " + std::to_string(snapshot.taken.size()) + " Zeichen");
    }
    if (snapshot.standings.size() > most_tippers) {
        damaged(path, at + ": mehr als " + std::to_string(most_tippers) + " Tipper");
    }
    if (snapshot.values.size() > most_values) {
        damaged(path, at + ": mehr als " + std::to_string(most_values) + " Werte");
    }
    const auto tippers = static_cast<std::int64_t>(snapshot.standings.size());
    for (const Standing& standing : snapshot.standings) {
        if (standing.tipper.size() > longest_name) {
            damaged(path,
                    at + ": ein Name mit " + std::to_string(standing.tipper.size()) + " Bytes");
        }
        checked(standing.place, 1, tippers, path, (at + ": Platz").c_str());
    }
    for (const Value& value : snapshot.values) {
        if (value.name.size() > longest_name) {
            damaged(path, at + ": ein Name mit " + std::to_string(value.name.size()) + " Bytes");
        }
    }
}

}  // namespace history
