#include "history/safeguards.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>

#include "files/trust.h"
#include "modules/module.h"
#include "runtime/run_time_error.h"
#include "text/utf8.h"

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

// Text of the file as a message quotes it: what would act on the terminal (controls, bidi
// controls) as U+XXXX, a byte that is no UTF-8 as U+FFFD, and of a long text its first 60 bytes
// and "…".
std::string shown(const std::string& text) {
    std::string kept;
    std::size_t at = 0;
    while (at < text.size() && at < 60) {
        const platform::utf8::Character c = platform::utf8::read(text, at);
        if (!c.valid || platform::utf8::acts_on_terminal(c.code_point)) {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "U+%04X", static_cast<unsigned>(c.code_point));
            kept += escaped;
        } else {
            kept.append(text, at, c.length);
        }
        at += c.length;
    }
    return at < text.size() ? kept + "…" : kept;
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

bool refuse_foreign_schema(sqlite3* db, const std::string& path, const char* ddl) {
    // What the ddl makes, learnt once from a database in memory.
    static std::map<const char*, std::set<Entry>> models;
    auto model_of = models.find(ddl);
    if (model_of == models.end()) {
        std::set<Entry> made_entries;
        sqlite3* model = nullptr;
        const bool made =
            calls().open_v2(":memory:", &model, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK &&
            calls().exec(model, ddl, nullptr, nullptr, nullptr) == SQLITE_OK &&
            read_schema(model, made_entries);
        calls().close(model);
        if (!made) {
            platform::fail(platform::error_number::internal_error, "schema");
        }
        model_of = models.emplace(ddl, std::move(made_entries)).first;
    }
    const std::set<Entry>& own = model_of->second;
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
    return found.size() == own.size();
}

void damaged(const std::string& path, const std::string& reason) {
    platform::fail_explained(platform::error_number::history_failed, path,
                             path + " ist beschädigt: " + reason +
                                 "; die Seiten bleiben, wie sie waren. Eine Sicherung des "
                                 "Verlaufs zurückholen oder die Datei beiseitelegen");
}

int checked(std::int64_t number, std::int64_t least, std::int64_t most, const std::string& path,
            const char* what) {
    if (const std::string flaw = range_flaw(number, least, most, what); !flaw.empty()) {
        damaged(path, flaw);
    }
    return static_cast<int>(number);
}

std::string text_flaw(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const platform::utf8::Character c = platform::utf8::read(text, at);
        if (!c.valid) {
            return "Bytes, die kein UTF-8 sind";
        }
        if (platform::utf8::acts_on_terminal(c.code_point)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.code_point));
            return std::string(c.code_point < 0xA0 ? "dem Steuerzeichen "
                                                   : "dem Richtungszeichen ") +
                   code;
        }
        at += c.length;
    }
    return {};
}

std::string flaw_of(const Snapshot& snapshot) {
    const std::size_t characters = platform::utf8::character_count(snapshot.label);
    const std::string at =
        "Stand \"" + shown(characters <= longest_label ? snapshot.label : std::string()) + "\"";
    if (characters > longest_label) {
        return "eine Bezeichnung mit " + std::to_string(characters) + " Zeichen (höchstens " +
               std::to_string(longest_label) + ")";
    }
    if (snapshot.taken.size() > longest_time) {
        return at + ": eine Zeitangabe mit " + std::to_string(snapshot.taken.size()) + " Zeichen";
    }
    if (snapshot.standings.size() > most_tippers) {
        return at + ": mehr als " + std::to_string(most_tippers) + " Tipper";
    }
    if (snapshot.values.size() > most_values) {
        return at + ": mehr als " + std::to_string(most_values) + " Werte";
    }
    const auto tippers = static_cast<std::int64_t>(snapshot.standings.size());
    for (const Standing& standing : snapshot.standings) {
        std::string flaw = name_flaw(standing.tipper);
        if (flaw.empty()) {
            flaw = range_flaw(standing.points, 0, most_points, "Punktzahl");
        }
        if (flaw.empty()) {
            flaw = range_flaw(standing.place, 1, tippers, "Platz");
        }
        if (!flaw.empty()) {
            return at + ": " + std::move(flaw);
        }
    }
    for (const Value& value : snapshot.values) {
        std::string flaw = name_flaw(value.name);
        if (flaw.empty()) {
            flaw = range_flaw(value.value, 0, most_value, "Wert");
        }
        if (!flaw.empty()) {
            return at + ": " + std::move(flaw);
        }
    }
    // The text last: a label that would act on the terminal is quoted in the lines above too.
    if (const std::string flaw = text_flaw(snapshot.label); !flaw.empty()) {
        return at + ": eine Bezeichnung mit " + flaw;
    }
    if (const std::string flaw = text_flaw(snapshot.taken); !flaw.empty()) {
        return at + ": eine Zeitangabe mit " + flaw;
    }
    return {};
}

std::string name_flaw(std::string_view name) {
    if (name.size() > longest_name) {
        return "ein Name mit " + std::to_string(name.size()) + " Bytes";
    }
    if (const std::string flaw = text_flaw(name); !flaw.empty()) {
        return "ein Name mit " + flaw;
    }
    return {};
}

std::string range_flaw(std::int64_t number, std::int64_t least, std::int64_t most,
                       const char* what) {
    if (number >= least && number <= most) {
        return {};
    }
    return std::string(what) + " " + std::to_string(number) + " (erlaubt " + std::to_string(least) +
           " bis " + std::to_string(most) + ")";
}

void check_snapshot(const Snapshot& snapshot, const std::string& path) {
    if (const std::string flaw = flaw_of(snapshot); !flaw.empty()) {
        damaged(path, flaw);
    }
}

}  // namespace history
