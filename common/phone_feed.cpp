#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "common/phone_page.h"

// The feed that tells a feed reader on the phone when new standings are out: Atom, one entry per
// snapshot, its text the top of the standings and the matchday's winners.
namespace common {

namespace {

// How many lines of the standings an entry quotes.
constexpr std::size_t top_lines = 5;

// Text as XML character data (attribute values too): the markup characters as entities.
std::string escape_xml(const std::string& text) { return escape_html(text); }

// The address without its query and fragment.
std::string without_query(const std::string& address) {
    return address.substr(0, address.find_first_of("?#"));
}

}  // namespace

std::string address_beside(const std::string& page_address, std::string_view file) {
    const std::string address = without_query(page_address);
    // The path starts after the host: "https://host" alone is the site's root.
    const auto scheme = address.find("://");
    const auto host = scheme == std::string::npos ? 0 : scheme + 3;
    const auto path = address.find('/', host);
    if (path == std::string::npos) {
        return address + "/" + std::string(file);
    }
    return address.substr(0, address.rfind('/') + 1) + std::string(file);
}

namespace {

// A label as part of an identifier: what is not a letter, digit, dot, dash or underscore as %XX.
std::string identifier_part(const std::string& label) {
    static const char digits[] = "0123456789ABCDEF";
    std::string part;
    for (const char c : label) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '.' || c == '-' || c == '_') {
            part += c;
        } else {
            part += '%';
            part += digits[byte >> 4];
            part += digits[byte & 15];
        }
    }
    return part;
}

// What tells this season's feed from those of other seasons: its name, or without one the time
// of its first snapshot.
std::string season_part(const std::vector<history::Snapshot>& all) {
    if (all.empty()) {
        return {};
    }
    if (!all.back().season.empty()) {
        return "saison-" + identifier_part(all.back().season);
    }
    return "ab-" + identifier_part(all.front().taken);
}

std::string entry_text(const PhonePool& pool, const history::Snapshot* before,
                       const history::Snapshot& snapshot) {
    std::string text;
    if (before != nullptr) {
        const Winners winners = matchday_winners(*before, snapshot, pool.fewest_points_lead);
        if (!winners.names.empty()) {
            text += "Spieltagssieger: ";
            for (std::size_t i = 0; i < winners.names.size(); ++i) {
                text += (i == 0                          ? ""
                         : i + 1 == winners.names.size() ? " und "
                                                         : ", ") +
                        winners.names[i];
            }
            text += " (" + signed_points(winners.change) + ")\n";
        }
    }
    for (std::size_t i = 0; i < snapshot.standings.size() && i < top_lines; ++i) {
        const history::Standing& standing = snapshot.standings[i];
        text += "Platz " + std::to_string(standing.place) + ": " + standing.tipper + ", " +
                std::to_string(standing.points) + (standing.points == 1 ? " Punkt" : " Punkte") +
                "\n";
    }
    return text;
}

}  // namespace

std::string history_feed(const PhonePool& pool, const std::vector<history::Snapshot>& all,
                         const std::string& page_address, const std::string& published_at) {
    // Where the page is read: the archive's copy once the season is closed.
    const std::string shown_at = published_at.empty() ? page_address : published_at;
    const std::string page = shown_at.empty() ? std::string(pool.page_file) : shown_at;
    const std::string self =
        shown_at.empty() ? std::string(pool.feed_file) : address_beside(shown_at, pool.feed_file);
    // Identifiers that never change and never repeat: the page's address (or, without one, a
    // name of the pool's own) and the season, so that next season's "1. Spieltag" is a new
    // entry to a feed reader.
    const std::string season_id = season_part(all);
    const std::string id =
        page_address.empty()
            ? "urn:tippspiel:" + identifier_part(std::string(pool.page_file)) +
                  (season_id.empty() ? "" : ":" + season_id)
            : without_query(page_address) + (season_id.empty() ? "" : "#" + season_id);
    std::string feed =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"de\">\n";
    // The season's name as the history recorded it (saison in the season file).
    const std::string season =
        all.empty() || all.back().season.empty() ? "" : " " + all.back().season;
    feed += "<title>Spielstand " + escape_xml(std::string(pool.name) + season) + "</title>\n";
    feed += "<id>" + escape_xml(id) + "</id>\n";
    feed +=
        "<updated>" + escape_xml(all.empty() ? std::string() : all.back().taken) + "</updated>\n";
    feed += "<author><name>Tippspiel " + escape_xml(std::string(pool.name)) + "</name></author>\n";
    feed +=
        "<link rel=\"self\" type=\"application/atom+xml\" href=\"" + escape_xml(self) + "\"/>\n";
    feed += "<link rel=\"alternate\" type=\"text/html\" href=\"" + escape_xml(page) + "\"/>\n";
    const std::size_t oldest = all.size() > snapshots_shown ? all.size() - snapshots_shown : 0;
    for (std::size_t i = all.size(); i-- > oldest;) {
        const history::Snapshot& snapshot = all[i];
        feed += "<entry>\n<title>Stand vom " + escape_xml(snapshot.label) + "</title>\n";
        feed += "<id>" +
                escape_xml(id +
                           (page_address.empty() ? ":stand:"
                            : season_id.empty()  ? "#stand-"
                                                 : "-stand-") +
                           identifier_part(snapshot.label)) +
                "</id>\n";
        feed += "<updated>" + escape_xml(snapshot.taken) + "</updated>\n";
        feed += "<link rel=\"alternate\" type=\"text/html\" href=\"" + escape_xml(page) + "\"/>\n";
        feed += "<content type=\"text\">" +
                escape_xml(entry_text(pool, i == 0 ? nullptr : &all[i - 1], snapshot)) +
                "</content>\n</entry>\n";
    }
    feed += "</feed>\n";
    return feed;
}

}  // namespace common
