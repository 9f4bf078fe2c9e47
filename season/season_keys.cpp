#include "season/season_keys.h"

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
    return keys;
}

}  // namespace season
