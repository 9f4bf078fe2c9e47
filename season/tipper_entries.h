#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "season/document.h"
#include "season/season_keys.h"

namespace season {

// The [[tipper]] entries, as both forms have them: a name of at most name_length characters, a
// short name (kurz) and one list of texts under list_key, which read_list(list, tipper) reads
// into the tipper; for a tipper taken in after the season began, the label of the snapshot
// before he joined (eintritt = "3. Spieltag"), which the tip intake writes.
template <typename Tipper, typename ReadList>
void read_tipper_entries(Document& document, const toml::table& root, std::size_t name_length,
                         std::string_view list_key, Count count, std::vector<Tipper>& tippers,
                         ReadList read_list, Tippers needed = Tippers::required) {
    if (needed == Tippers::optional && !root.contains("tipper")) {
        return;
    }
    const toml::array* entries = document.tables(root, "tipper");
    if (entries == nullptr) {
        return;
    }
    NameIndex names(document, "Tipper");
    for (const toml::node& entry : *entries) {
        const toml::table& table = *entry.as_table();
        document.check_keys(table, {"name", "kurz", list_key, "eintritt"});
        Tipper tipper;
        if (const toml::node* name = document.text(table, "name")) {
            Document::Name written = document.name(*name, "Name", name_length);
            names.add(*name, tippers.size() + 1, written.cp437);
            tipper.name = std::move(written.cp437);
            tipper.written_name = std::move(written.written);
        }
        if (const toml::node* short_name = document.text(table, "kurz")) {
            tipper.short_name = document.code(*short_name, "Kürzel");
        }
        if (table.contains("eintritt")) {
            if (const toml::node* joined = document.text(table, "eintritt")) {
                tipper.joined_after = joined->as_string()->get();
            }
        }
        if (const toml::array* list = document.texts(table, list_key)) {
            read_list(*list, tipper);
        }
        tippers.push_back(std::move(tipper));
    }
    document.check_count(*entries, entries->size(), count, "Tipper");
}

}  // namespace season
