#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/exchange_sort.h"
#include "files/files.h"
#include "history/history.h"
#include "history/season_summary.h"
#include "runtime/one_based.h"
#include "text/cp437.h"
#include "text/utf8.h"

// The tippers' view that both programs write beside their classic page: a page made for the
// phone, a text for the group chat and the history as a spreadsheet, all UTF-8 and all built
// from the history's snapshots and the pool's current tables.
namespace common {

struct PhonePool {
    std::string_view page_file;     // the phone page
    std::string_view classic_file;  // the classic page beside it
    std::string_view chat_file;
    std::string_view csv_file;
    std::string_view name;  // UTF-8, as in "Spielstand Torschützentip"
    // The table pool's points are a penalty: the fewest lead.
    bool fewest_points_lead = false;
    std::string_view feed_file;  // Atom
};
inline constexpr PhonePool scorer_phone_pool{"tortip.html",        "tortip.htm",     "tortip.txt",
                                             "tortip-verlauf.csv", "Torschützentip", false,
                                             "tortip.xml"};
inline constexpr PhonePool table_phone_pool{"tabtip.html",        "tabtip.htm",  "tabtip.txt",
                                            "tabtip-verlauf.csv", "Tabellentip", true,
                                            "tabtip.xml"};

// The pool's tip form beside its phone page: tortip-tippschein.html for tortip.html.
std::string tip_form_file(const PhonePool& pool);

// The pages show this many snapshots at most; the history keeps them all.
inline constexpr std::size_t snapshots_shown = 40;

// UTF-8 text as HTML text: the markup characters as entities, everything else as it is.
std::string escape_html(std::string_view text);
// A change of points as the pages show it: "+482", "−12" (with the minus sign), "0".
std::string signed_points(long long change);
// The number of characters of UTF-8 text.
using platform::utf8::character_count;

// Names joined as a sentence says them: "A", "A und B", "A, B und C".
std::string joined(const std::vector<std::string>& names);

// A table of the page. Cells are HTML text; the first `row_headers` cells of a row are its
// headers. Columns marked numeric are right-aligned.
struct HtmlTable {
    std::string caption;
    std::vector<std::string> headers;
    std::vector<bool> numeric;
    std::vector<std::vector<std::string>> rows;
    // A last row apart from the others (the total), empty for none.
    std::vector<std::string> foot;
    std::size_t row_headers = 1;
    std::string css_class;
    // Per row, attributes of its <tr> (as " id=\"t-anna\""); none where missing.
    std::vector<std::string> row_attributes;
};
std::string html_table(const HtmlTable& table);

// A tipper's tips for his details, in standings order.
struct TipperTips {
    std::string name;  // UTF-8
    int points = 0;
    HtmlTable tips;
    // What brought him most, as HTML text ("" when the program names none): the scorer of most
    // points, the club nearest its predicted place.
    std::string best_pick{};
};

// "Wer hat wen getippt": a few sentences above a table, all HTML text.
struct PicksSection {
    std::vector<std::string> summary;
    HtmlTable table;
};

// While tips are taken: the tippers expected whose tips are not in the season yet (UTF-8, as
// written), and the deadline as the season file gives it ("" for none).
struct MissingTippers {
    std::vector<std::string> names;
    std::string deadline_text;
};
// "Noch keine Tips von: A und B (Tippschluss 21.08.2026, 20:30 Uhr)" as a paragraph of the page,
// and as a line of the chat text ending in a newline; nothing when nobody is missing.
std::string missing_tippers_html(const MissingTippers& missing);
std::string missing_tippers_line(const MissingTippers& missing);
// Seconds since 1970, now.
std::int64_t seconds_now();

// A tipper who joined after the season began and earns only on what was scored since the
// snapshot before he joined: marked by his name, with a note under the standings.
struct LateTipper {
    std::string name;          // UTF-8, as the snapshots name him
    std::string joined_after;  // the snapshot's label
};
// The mark by his name, and the note that explains it (HTML, "" when there is none).
std::string late_mark_html(const std::vector<LateTipper>& late, const std::string& name);
std::string late_note_html(const std::vector<LateTipper>& late);
// The same for the chat text: " *" after his name, and the note's line.
std::string late_mark_text(const std::vector<LateTipper>& late, const std::string& name);
std::string late_note_text(const std::vector<LateTipper>& late);

// What a program adds of its own: every tipper's tips, the current goals or table, who picked
// whom; the phone page's address when the season file gives one.
struct PoolTables {
    std::vector<TipperTips> tips;
    std::string season_name;  // the season file's saison, "" when it gives none
    std::string current_heading;
    HtmlTable current;
    PicksSection picks;
    std::string page_address;
    // Whether the other pool's pages are in the page directory (set by the writer).
    bool other_page = true;
    bool other_classic = true;
    // The section of the closed seasons (common/honours.h), "" for none.
    std::string honours;
    MissingTippers missing;
    std::vector<LateTipper> late;
};

// Every tipper's tips for the page, in standings order.
template <std::size_t N, typename Points, typename NameOf, typename TipsOf>
std::vector<TipperTips> tips_in_standings_order(const platform::OneBased<std::uint8_t, N>& order,
                                                const platform::OneBased<Points, N>& points,
                                                NameOf name_of, TipsOf tips_of) {
    std::vector<TipperTips> tips;
    for (std::size_t p = 1; p <= order.size(); ++p) {
        const std::size_t t = order[p];
        tips.push_back({name_of(t), static_cast<int>(points[t]), tips_of(t)});
    }
    return tips;
}

// A tipper's anchor on the page: lower-case ASCII, umlauts spelt out (ä as ae, ß as ss), other
// characters as dashes, "t-" before it; unique among the names given, in their order (a second
// "t-anna" is "t-anna-2").
std::vector<std::string> tipper_anchors(const std::vector<std::string>& names);

// The matchday's winners, as the history counts them.
using history::matchday_winners;
using history::Winners;

// The phone page of the latest snapshot, with shown (the latest last, at most snapshots_shown)
// for the movements and the chart.
std::string phone_page(const PhonePool& pool, const PhonePool& other,
                       const std::vector<history::Snapshot>& shown, const PoolTables& tables);
// The chat text of the latest snapshot; the page's address on its last line when there is one.
std::string chat_text(const PhonePool& pool, const std::vector<history::Snapshot>& shown,
                      const std::string& page_address = {}, const MissingTippers& missing = {},
                      const std::vector<LateTipper>& late = {});
// Every snapshot as rows of a spreadsheet: number, label, tipper, points, place, points gained,
// time, and whether he won the matchday (1 or 0; nothing on the first snapshot), so that the
// matchday table is the spreadsheet's pivot of it.
std::string history_csv(const std::vector<history::Snapshot>& all, bool fewest_points_lead);
// The same, handed to write in pieces.
void history_csv(const std::vector<history::Snapshot>& all, bool fewest_points_lead,
                 const platform::Pieces& write);
// The address of file beside the page's address, whatever form the address has: in its
// folder, or at the site's root for an address without a path ("https://host").
std::string address_beside(const std::string& page_address, std::string_view file);
// The feed of the last snapshots_shown snapshots, the newest first, as Atom. Its identifiers
// come from page_address; its own address and its links from published_at where the page is
// read elsewhere (a closed season's archived copy), else from page_address too.
std::string history_feed(const PhonePool& pool, const std::vector<history::Snapshot>& all,
                         const std::string& page_address, const std::string& published_at = {});

// A snapshot of now under the date as the date prompt gives it (CP437), with every tipper's
// points and place in standings order (tied tippers share the place of the first of them) and
// his name from name_of(tipper); the program adds the values it holds.
template <std::size_t N, typename Points, typename NameOf>
history::Snapshot snapshot_of(const std::string& typed_date,
                              const platform::OneBased<std::uint8_t, N>& order,
                              const platform::OneBased<Points, N>& points, NameOf name_of) {
    history::Snapshot snapshot;
    snapshot.label = history::label_of(platform::cp437_to_utf8(typed_date));
    snapshot.taken = history::now_utc();
    const auto places = place_numbers(order, points);
    int place = 0;
    for (std::size_t p = 1; p <= order.size(); ++p) {
        place = places[p] != 0 ? places[p] : place;
        const std::size_t t = order[p];
        snapshot.standings.push_back({name_of(t), points[t], place});
    }
    return snapshot;
}

// Records the snapshot in the history file, then writes the tippers' files into the site's
// directory from the history: the page, the chat text and the feed as of the latest snapshot,
// the spreadsheet with every one. A snapshot without a label, or with the label of an earlier
// one, leaves the history and the files as they were; the line that tells the organiser so is
// the result, nothing when the history took the snapshot.
std::optional<std::string> write_phone_files(const PhonePool& pool, const PhonePool& other,
                                             const std::string& history_file,
                                             const history::Snapshot& snapshot, PoolTables tables);
// Writes the tippers' files from the snapshots as the history holds them (after a mend), with
// tables made from the latest of them. With no snapshot left, the files are removed, so that
// nothing is published that the history no longer holds.
void write_phone_files_from(const PhonePool& pool, const PhonePool& other,
                            const std::vector<history::Snapshot>& all, PoolTables tables);

}  // namespace common
