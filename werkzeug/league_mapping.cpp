/*
 * Reads and writes the TOML that ties names in the season file to numbers of the league.
 * read_league_mapping gathers the [[zuordnung]] blocks of a text into one LeagueMapping;
 * mapping_block writes one such block under the same keys, so its text can be read back. Both work
 * on text alone and touch no file.
 */
#include "werkzeug/league_mapping.h"

#include <toml++/toml.h>

#include "werkzeug/league_answers.h"

namespace werkzeug {

namespace {

void read_ids(const toml::table& block, std::string_view key,
              std::map<std::string, long long>& ids) {
    const toml::table* names = block[key].as_table();
    if (names == nullptr) {
        return;
    }
    for (auto&& [name, id] : *names) {
        if (const auto* number = id.as_integer()) {
            // Blocks are read in file order and a later one overwrites: a name given 5 and then 7
            // ends with 7. Values that are not integers are passed over.
            ids[std::string(name.str())] = number->get();
        }
    }
}

// A key in basic quotes: the names of the season file hold no control character.
std::string quoted_key(std::string_view name) {
    std::string key = "\"";
    for (const char c : name) {
        // Unescaped, a quote would end the key and a backslash would start an escape: A"B becomes
        // "A\"B".
        if (c == '"' || c == '\\') {
            key += '\\';
        }
        key += c;
    }
    return key + '"';
}

void append_entries(std::string& text, std::string_view table,
                    const std::vector<MappingEntry>& entries) {
    for (const MappingEntry& entry : entries) {
        text +=
            std::string(table) + "." + quoted_key(entry.name) + " = " + std::to_string(entry.id);
        if (!entry.league_name.empty()) {
            // A line break in the name would end the TOML comment and start a line of its own;
            // shown writes it as U+000A.
            text += "  # " + league::shown(entry.league_name);
        }
        text += '\n';
    }
}

}  // namespace

LeagueMapping read_league_mapping(std::string_view season_text) {
    LeagueMapping mapping;
    // Text that is not valid TOML leaves here as an exception of toml++.
    const toml::table root = toml::parse(season_text);
    mapping.league = root["liga"].value_or(std::string());
    mapping.season = root["liga_saison"].value_or(0LL);
    if (const toml::array* blocks = root["zuordnung"].as_array()) {
        for (const toml::node& block : *blocks) {
            if (const toml::table* table = block.as_table()) {
                read_ids(*table, "vereine", mapping.clubs);
                read_ids(*table, "torschuetzen", mapping.scorers);
            }
        }
    }
    return mapping;
}

std::string mapping_block(const std::vector<MappingEntry>& clubs,
                          const std::vector<MappingEntry>& scorers) {
    std::string text =
        "\n# Zuordnung zu den Ligadaten (tippspiel ergebnisse --zuordnen): jeder Verein und\n"
        "# Torschütze mit seiner Nummer bei der Liga, dahinter ihr Name dort. Von Hand änderbar;\n"
        "# ein späterer [[zuordnung]]-Block gilt vor einem früheren.\n"
        "[[zuordnung]]\n";
    append_entries(text, "vereine", clubs);
    append_entries(text, "torschuetzen", scorers);
    return text;
}

}  // namespace werkzeug
