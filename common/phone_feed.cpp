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

// The page's address with its last part replaced by file: the feed beside the page.
std::string beside(const std::string& page_address, std::string_view file) {
    const auto slash = page_address.rfind('/');
    return page_address.substr(0, slash + 1) + std::string(file);
}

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
            text += " (" + std::string(winners.change > 0 ? "+" : "") +
                    std::to_string(winners.change) + ")\n";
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
                         const std::string& page_address) {
    const std::string page = page_address.empty() ? std::string(pool.page_file) : page_address;
    const std::string self =
        page_address.empty() ? std::string(pool.feed_file) : beside(page_address, pool.feed_file);
    // Without an address the feed still needs identifiers that never change: names of its own.
    const std::string id = page_address.empty()
                               ? "urn:tippspiel:" + identifier_part(std::string(pool.page_file))
                               : page_address;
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
                escape_xml(id + (page_address.empty() ? ":stand:" : "#stand-") +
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
