#include "season/season_keys.h"

#include <algorithm>
#include <string_view>

#include "season/names.h"

namespace season {

namespace {

// An address a mailto: link may carry as it is: one @, no blank, nothing that would end the
// address or add a header (?, &, #, %), no control character, no bidi control.
bool plain_address(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos || address.size() > 254) {
        return false;
    }
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F ||
            std::string_view("?&#%<>\"'\\,;:()[]").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return !holds_terminal_control(address);
}

// The league's shortcut as the service's addresses take it: letters, digits, "_" and "-".
bool league_shortcut(std::string_view shortcut) {
    if (shortcut.empty() || shortcut.size() > 32) {
        return false;
    }
    return std::ranges::all_of(shortcut, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

void read_league(Document& document, const toml::table& root, SeasonKeys& keys) {
    if (root.contains("liga")) {
        if (const toml::node* league = document.text(root, "liga")) {
            if (league_shortcut(league->as_string()->get())) {
                keys.league = league->as_string()->get();
            } else {
                document.report(*league, "\"liga\" " + quoted(*league) +
                                             " ist kein Kürzel einer Liga; so schreiben: "
                                             "liga = \"bl1\"");
            }
        }
    }
    if (const toml::node* year = root.get("liga_saison")) {
        const auto* number = year->as_integer();
        if (number == nullptr || number->get() < 1900 || number->get() > 2200) {
            document.report(*year,
                            "\"liga_saison\" ist das Jahr, in dem die Saison beginnt; so "
                            "schreiben: liga_saison = 2026");
        } else {
            keys.league_season = number->get();
        }
    }
}

// Each [[zuordnung]] block holds tables of names and the league's numbers for them.
void check_mapping(Document& document, const toml::table& root) {
    const toml::node* mapping = root.get("zuordnung");
    if (mapping == nullptr) {
        return;
    }
    const toml::array* blocks = mapping->as_array();
    if (blocks == nullptr || !blocks->is_array_of_tables()) {
        document.report(*mapping,
                        "\"zuordnung\" muss eine Liste von Tabellen sein, jede mit "
                        "[[zuordnung]] eingeleitet");
        return;
    }
    for (const toml::node& block : *blocks) {
        const toml::table& table = *block.as_table();
        document.check_keys(table, {"vereine", "torschuetzen"});
        for (auto&& [key, names] : table) {
            const toml::table* ids = names.as_table();
            if (ids == nullptr) {
                document.report(names, "\"" + std::string(key.str()) +
                                           "\" in [[zuordnung]] muss eine Tabelle sein: "
                                           "Name = Nummer");
                continue;
            }
            for (auto&& [name, id] : *ids) {
                const auto* number = id.as_integer();
                if (number == nullptr || number->get() < 1) {
                    document.report(id, "Zuordnung von " + quoted_text(name.str()) +
                                            ": eine Nummer der Liga ab 1, nicht " +
                                            (number == nullptr ? std::string("so")
                                                               : std::to_string(number->get())));
                }
            }
        }
    }
}

}  // namespace

SeasonKeys read_season_keys(Document& document, const toml::table& root) {
    SeasonKeys keys;
    if (root.contains("saison")) {
        if (const toml::node* name = document.text(root, "saison")) {
            keys.name = document.name(*name, "Saisonname", season_name_length).written;
        }
    }
    if (root.contains("tippschein_an")) {
        if (const toml::node* address = document.text(root, "tippschein_an")) {
            const std::string& text = address->as_string()->get();
            if (plain_address(text)) {
                keys.tip_form_address = text;
            } else {
                document.report(*address, "\"tippschein_an\" " + quoted(*address) +
                                              " ist keine Mail-Adresse; so schreiben: "
                                              "tippschein_an = \"tipps@example.org\"");
            }
        }
    }
    keys.page_address = document.address(root, "seite");
    read_league(document, root, keys);
    check_mapping(document, root);
    return keys;
}

}  // namespace season
