/*
 * Reads the settings that two kinds of season file share, driven by one table that pairs a key's
 * name with the function that handles it. read_season_keys walks the table, and for a key present
 * in the file calls its function with a Reading, the bundle of document, root table and result. A
 * value of the right form goes into SeasonKeys; one refused here is reported to the Document and
 * reading goes on, so one run can collect several problems. check_top_keys and season_key_names
 * draw on the same table, which keeps the names accepted, listed and read in step.
 */
#include "season/season_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "season/names.h"

namespace season {

namespace {

// An address a mailto: link may carry as it is: one @, no blank, nothing that would end the
// address or add a header (?, &, #, %), no control character, no bidi control.
bool plain_address(std::string_view address) {
    const std::size_t at = address.find('@');
    // These tests want text on both sides of a single @ and at most 254 bytes; "@b", "a@" and
    // "a@b@c" fail.
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos || address.size() > 254) {
        return false;
    }
    for (const char c : address) {
        // Without the cast, a byte of a UTF-8 character could be negative where char is signed and
        // would count as <= 0x20. Such bytes pass this loop and are left to the last check.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F ||
            std::string_view("?&#%<>\"'\\,;:()[]").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return !holds_terminal_control(address);
}

// Days since 1970-01-01 of a day of the Gregorian calendar.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    // Counting years from March puts the leap day at the very end of a year, so no later month
    // shifts with it; January and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is first moved down by 399: year -1 gives
    // era -1 and year_of_era 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // Days before a month counted from March = 0: August is 5, (153 * 5 + 2) / 5 = 153, so 21
    // August is day 173, counted from 0.
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1970-01-01.
    // For 2026-08-21: 5 * 146097 + 9669 - 719468 = 20686.
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

// Keeps the last two decimal digits, with a leading zero: 7 becomes "07".
std::string two_digits(unsigned number) {
    return std::string(1, static_cast<char>('0' + number / 10 % 10)) +
           static_cast<char>('0' + number % 10);
}

// What a row reads from and into.
struct Reading {
    // The members are references, keys to a local of read_season_keys, so a Reading must not
    // outlive that call.
    Document& document;
    const toml::table& root;
    SeasonKeys& keys;
    std::size_t name_length;
};

void read_deadline(Document& document, const toml::node& value, SeasonKeys& keys) {
    const auto* moment = value.as_date_time();
    // A date alone or a time without an offset names no single instant, so both are refused before
    // the offset is used below.
    if (moment == nullptr || !moment->get().offset) {
        document.report(value,
                        "\"tippschluss\" muss Tag, Uhrzeit und Zeitzone nennen; so schreiben: "
                        "tippschluss = 2026-08-21T20:30:00+02:00");
        return;
    }
    const toml::date_time& at = moment->get();
    const std::int64_t local = days_from_civil(at.date.year, at.date.month, at.date.day) * 86400 +
                               std::int64_t{at.time.hour} * 3600 +
                               std::int64_t{at.time.minute} * 60 + at.time.second;
    // Local time runs ahead of UTC by the offset, hence the subtraction: 2026-08-21T20:30:00+02:00
    // is 1787344200 as local seconds, less 7200 gives 1787337000. The text below keeps the local
    // 20:30.
    keys.deadline = local - std::int64_t{at.offset->minutes} * 60;
    keys.deadline_text = two_digits(at.date.day) + "." + two_digits(at.date.month) + "." +
                         std::to_string(at.date.year) + ", " + two_digits(at.time.hour) + ":" +
                         two_digits(at.time.minute) + " Uhr";
}

// The league's shortcut as the service's addresses take it: letters, digits, "_" and "-".
bool league_shortcut(std::string_view shortcut) {
    if (shortcut.empty() || shortcut.size() > 32) {
        return false;
    }
    // Explicit ASCII ranges keep the test independent of the locale, and umlauts out.
    return std::ranges::all_of(shortcut, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

void read_league(Reading& at) {
    if (const toml::node* league = at.document.text(at.root, "liga")) {
        if (league_shortcut(league->as_string()->get())) {
            at.keys.league = league->as_string()->get();
        } else {
            at.document.report(*league, "\"liga\" " + quoted(*league) +
                                            " ist kein Kürzel einer Liga; so schreiben: "
                                            "liga = \"bl1\"");
        }
    }
}

void read_league_season(Reading& at) {
    // The dereference relies on read_season_keys calling a row only when root contains its key;
    // the same holds for "zuordnung" and "tippschluss".
    const toml::node& year = *at.root.get("liga_saison");
    const auto* number = year.as_integer();
    if (number == nullptr || number->get() < 1900 || number->get() > 2200) {
        at.document.report(year,
                           "\"liga_saison\" ist das Jahr, in dem die Saison beginnt; so "
                           "schreiben: liga_saison = 2026");
    } else {
        at.keys.league_season = number->get();
    }
}

// Each [[zuordnung]] block holds tables of names and the league's numbers for them.
void check_mapping(Reading& at) {
    Document& document = at.document;
    const toml::node* mapping = at.root.get("zuordnung");
    const toml::array* blocks = mapping->as_array();
    // is_array_of_tables is false for an empty array too, so an empty list is reported; it also
    // guarantees that as_table below is never null.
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
                // The other entries of the block are still checked.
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

void read_name(Reading& at) {
    if (const toml::node* name = at.document.text(at.root, "saison")) {
        at.keys.name = at.document.name(*name, "Saisonname", season_name_length).written;
    }
}

void read_tip_form_address(Reading& at) {
    if (const toml::node* address = at.document.text(at.root, "tippschein_an")) {
        const std::string& text = address->as_string()->get();
        if (plain_address(text)) {
            at.keys.tip_form_address = text;
        } else {
            at.document.report(*address, "\"tippschein_an\" " + quoted(*address) +
                                             " ist keine Mail-Adresse; so schreiben: "
                                             "tippschein_an = \"tipps@example.org\"");
        }
    }
}

void read_page_address(Reading& at) {
    at.keys.page_address = at.document.address(at.root, "seite");
}

void read_deadline_key(Reading& at) {
    read_deadline(at.document, *at.root.get("tippschluss"), at.keys);
}

void read_expected(Reading& at) {
    if (const toml::array* names = at.document.texts(at.root, "erwartet")) {
        NameIndex index(at.document, "Tipper");
        for (const toml::node& name : *names) {
            Document::Name written = at.document.name(name, "Name", at.name_length);
            // Must run before the push_back, so that the first name gets number 1 and the number
            // matches its place in the list. The index takes the CP437 form, while the result
            // keeps the name as written.
            index.add(name, at.keys.expected.size() + 1, written.cp437);
            at.keys.expected.push_back(std::move(written.written));
        }
    }
}

void read_late_rule(Reading& at) {
    if (const toml::node* rule = at.document.text(at.root, "nachzuegler")) {
        if (rule->as_string()->get() == "ab_eintritt") {
            at.keys.late_from_joining = true;
        } else {
            at.document.report(*rule, "\"nachzuegler\" " + quoted(*rule) +
                                          " ist unbekannt; bekannt ist nur \"ab_eintritt\"");
        }
    }
}

// Every key both season files may have, and how it is read when it is there. A new key is a
// row here and a field of SeasonKeys.
struct Key {
    std::string_view name;
    void (*read)(Reading&);
};

// The order here is both the order of reading and the order in which season_key_names and
// check_top_keys give the names.
constexpr std::array keys_of_season{
    Key{"saison", read_name},
    Key{"tippschein_an", read_tip_form_address},
    Key{"seite", read_page_address},
    Key{"liga", read_league},
    Key{"liga_saison", read_league_season},
    Key{"zuordnung", check_mapping},
    Key{"tippschluss", read_deadline_key},
    Key{"erwartet", read_expected},
    Key{"nachzuegler", read_late_rule},
};

}  // namespace

void check_top_keys(Document& document, const toml::table& root,
                    std::initializer_list<std::string_view> own) {
    // The file's own keys go in first, since the message names them in this order.
    std::vector<std::string_view> known(own);
    known.reserve(own.size() + keys_of_season.size());
    for (const Key& key : keys_of_season) {
        known.push_back(key.name);
    }
    document.check_keys(root, known);
}

SeasonKeys read_season_keys(Document& document, const toml::table& root, std::size_t name_length) {
    SeasonKeys keys;
    Reading at{document, root, keys, name_length};
    for (const Key& key : keys_of_season) {
        // An absent key leaves its field at the default of SeasonKeys.
        if (root.contains(key.name)) {
            key.read(at);
        }
    }
    return keys;
}

std::vector<std::string_view> season_key_names() {
    std::vector<std::string_view> names;
    names.reserve(keys_of_season.size());
    for (const Key& key : keys_of_season) {
        // The views point at string literals of the table, so they stay valid after the return.
        names.push_back(key.name);
    }
    return names;
}

}  // namespace season
