#include "season/tip_blocks.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <ctime>
#include <optional>
#include <set>

#include "season/names.h"
#include "season/scorer_season.h"
#include "season/season_file.h"
#include "season/table_season.h"
#include "text/cp437.h"

namespace season {

namespace {

// What phones and mail programs put in place of what the season file needs.
void append_plain(std::string& out, char32_t c) {
    switch (c) {
        case U'\u00A0':  // no-break space
        case U'\u2007':  // figure space
        case U'\u2009':  // thin space
        case U'\u202F':  // narrow no-break space
            out += ' ';
            return;
        case U'\u201C':  // “
        case U'\u201D':  // ”
        case U'\u201E':  // „
        case U'\u201F':
        case U'\u00AB':  // «
        case U'\u00BB':  // »
        case U'\u2033':  // ″
            out += '"';
            return;
        case U'\u2018':  // ‘
        case U'\u2019':  // ’
        case U'\u201A':  // ‚
            out += '\'';
            return;
        case U'\u200B':  // zero-width space
        case U'\u2060':  // word joiner
        case U'\uFEFF':  // byte-order mark
        case U'\u200E':  // left-to-right mark, before the lines of some chat exports
        case U'\u200F':  // right-to-left mark
        case U'\r':
            return;
        default:
            platform::append_utf8(out, c);
    }
}

// A line of a message as the tip reader sees it.
struct MessageLine {
    std::string text;
    std::optional<std::int64_t> sent;  // of the chat message it belongs to
    bool quoted = false;
};

// Reads digits at text[at…] (at most most of them, at least one); none when there are none.
std::optional<int> number_at(const std::string& text, std::size_t& at, std::size_t most) {
    const std::size_t from = at;
    int number = 0;
    while (at < text.size() && at - from < most && text[at] >= '0' && text[at] <= '9') {
        number = number * 10 + (text[at] - '0');
        ++at;
    }
    return at == from ? std::nullopt : std::optional<int>(number);
}

bool skip(const std::string& text, std::size_t& at, std::string_view what) {
    if (text.compare(at, what.size(), what) != 0) {
        return false;
    }
    at += what.size();
    return true;
}

struct ChatPrefix {
    std::size_t length = 0;  // of the date, time and the blank or dash after them
    std::int64_t sent = 0;
};

// The date and time a chat export puts before a message: "04.01.26, 20:15 - " or
// "[04.01.26, 20:15:03] " (or without the comma), the day first, with dots or slashes, a year of
// two or four digits, seconds and AM/PM optional. Read as the computer's local time.
std::optional<ChatPrefix> chat_prefix(const std::string& line) {
    std::size_t at = 0;
    const bool bracket = skip(line, at, "[");
    const auto day = number_at(line, at, 2);
    const char separator = at < line.size() ? line[at] : '\0';
    if (!day || (separator != '.' && separator != '/')) {
        return std::nullopt;
    }
    ++at;
    const auto month = number_at(line, at, 2);
    if (!month || !skip(line, at, std::string(1, separator))) {
        return std::nullopt;
    }
    const std::size_t year_at = at;
    auto year = number_at(line, at, 4);
    const std::size_t digits = at - year_at;
    if (!year || (digits != 2 && digits != 4)) {
        return std::nullopt;
    }
    if (digits == 2) {
        *year += 2000;
    }
    // A comma, a blank or both between the day and the time.
    const bool comma = skip(line, at, ",");
    if (!skip(line, at, " ") && !comma) {
        return std::nullopt;
    }
    auto hour = number_at(line, at, 2);
    std::optional<int> minute;
    std::optional<int> second = 0;
    if (!hour || !skip(line, at, ":") || !(minute = number_at(line, at, 2))) {
        return std::nullopt;
    }
    if (skip(line, at, ":")) {
        second = number_at(line, at, 2);
    }
    if (skip(line, at, " PM") || skip(line, at, " pm")) {
        *hour = *hour % 12 + 12;
    } else if (skip(line, at, " AM") || skip(line, at, " am")) {
        *hour %= 12;
    }
    if (!second || (bracket ? !skip(line, at, "] ")
                            : !(skip(line, at, " - ") || skip(line, at, " \u2013 ")))) {
        return std::nullopt;
    }
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
        *second > 60) {
        return std::nullopt;
    }
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    local.tm_isdst = -1;
    return ChatPrefix{at, static_cast<std::int64_t>(std::mktime(&local))};
}

std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

bool key_line(const std::string& text) {
    const std::string line = trimmed(text);
    const std::size_t end =
        line.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    return end != 0 && end != std::string::npos &&
           line.find_first_not_of(' ', end) != std::string::npos &&
           line[line.find_first_not_of(' ', end)] == '=';
}

// The value of a line of the plain form, "Name: Heinz Kowalski" for key "name" (the key in
// any case); none when the line is no such line.
std::optional<std::string> plain_value(const std::string& text, std::string_view key) {
    const std::string line = trimmed(text);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    std::string word = line.substr(0, colon);
    word.erase(word.find_last_not_of(' ') + 1);
    for (char& c : word) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (std::size_t u = word.find("\xC3\x9C"); u != std::string::npos; u = word.find("\xC3\x9C")) {
        word.replace(u, 2, "\xC3\xBC");  // Ü as ü
    }
    if (word != key) {
        return std::nullopt;
    }
    return trimmed(line.substr(colon + 1));
}

bool plain_key_line(const std::string& line, std::string_view key) {
    return plain_value(line, key).has_value();
}

// The pick of a numbered line, "Ostrowski" of "3. Ostrowski" (or "3) Ostrowski") with its
// number; none when the line is no such line.
struct NumberedPick {
    int number = 0;
    std::string name;
};
std::optional<NumberedPick> numbered_pick(const std::string& text) {
    const std::string line = trimmed(text);
    std::size_t at = 0;
    const auto number = number_at(line, at, 2);
    if (!number || at >= line.size() || (line[at] != '.' && line[at] != ')')) {
        return std::nullopt;
    }
    std::string name = trimmed(line.substr(at + 1));
    if (name.empty() || line.size() == at + 1 || line[at + 1] != ' ') {
        return std::nullopt;
    }
    return NumberedPick{*number, std::move(name)};
}

bool numbered_line(const std::string& line) { return numbered_pick(line).has_value(); }

// Whether the text of a message starts as tips do, so that the sender's name ends before it.
bool tip_start(const std::string& text) {
    const std::string line = trimmed(text);
    return line.rfind("[[tipper]]", 0) == 0 || key_line(line) || plain_key_line(line, "name") ||
           plain_key_line(line, "kürzel") || plain_key_line(line, "kurz") || numbered_line(line) ||
           line.rfind('"', 0) == 0 || line.rfind(']', 0) == 0;
}

// The message's text after the sender's name: after the first ": " that tips follow (a name
// may hold a colon), else after the first one; the text as it is when no sender is named (a
// notice of the chat).
std::string after_sender(const std::string& rest) {
    std::size_t first = std::string::npos;
    for (std::size_t at = rest.find(':'); at != std::string::npos; at = rest.find(':', at + 1)) {
        if (at + 1 < rest.size() && rest[at + 1] != ' ') {
            continue;
        }
        std::string text = at + 2 <= rest.size() ? rest.substr(at + 2) : std::string();
        if (first == std::string::npos) {
            first = at;
        }
        if (tip_start(text)) {
            return text;
        }
    }
    return first == std::string::npos ? rest
           : first + 2 <= rest.size() ? rest.substr(first + 2)
                                      : "";
}

std::vector<MessageLine> plain_lines(std::string_view message) {
    std::vector<MessageLine> lines(1);
    for (std::size_t at = 0; at < message.size();) {
        const platform::utf8::Character c = platform::utf8::read(message, at);
        if (!c.valid) {
            // Left as it came: the season check names the byte and its line.
            lines.back().text += message[at];
        } else if (c.code_point == U'\n' || (c.code_point == U'\r' && (at + 1 == message.size() ||
                                                                       message[at + 1] != '\n'))) {
            lines.emplace_back();
        } else {
            append_plain(lines.back().text, c.code_point);
        }
        at += c.length;
    }
    std::optional<std::int64_t> sent;
    for (MessageLine& message_line : lines) {
        std::string& line = message_line.text;
        if (const auto prefix = chat_prefix(line)) {
            // An export runs in the order of the messages: a line within a message that
            // looks like an earlier one's start cannot make it earlier.
            sent = std::max(sent.value_or(prefix->sent), prefix->sent);
            line = after_sender(line.substr(prefix->length));
        }
        message_line.sent = sent;
        // Quote markers of a reply, as many as there are, each with the blank after it; the
        // indentation of the text quoted stays.
        std::size_t start = 0;
        while (true) {
            const std::size_t at = line.find_first_not_of(" \t", start);
            if (at == std::string::npos || line[at] != '>') {
                break;
            }
            message_line.quoted = true;
            start = at + 1 < line.size() && line[at + 1] == ' ' ? at + 2 : at + 1;
        }
        line.erase(0, start);
        line.erase(line.find_last_not_of(" \t") + 1);
    }
    return lines;
}

// Whether a line opens a tipper's block, in any spelling TOML has for it: blanks inside the
// brackets, the key quoted, a comment after it.
bool header_line(const std::string& line) {
    const std::string text = trimmed(line);
    const std::size_t close = text.find("]]");
    if (!text.starts_with("[[") || close == std::string::npos) {
        return false;
    }
    std::string key = text.substr(2, close - 2);
    key.erase(0, std::min(key.size(), key.find_first_not_of(" \t")));
    key.erase(key.find_last_not_of(" \t") + 1);
    const std::string rest = trimmed(text.substr(close + 2));
    return (key == "tipper" || key == "\"tipper\"" || key == "'tipper'") &&
           (rest.empty() || rest[0] == '#');
}

// How far a line opens (or closes) lists, not counting brackets inside texts or comments.
int bracket_change(const std::string& line) {
    int change = 0;
    char quote = 0;
    for (const char c : line) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#') {
            break;
        } else if (c == '[') {
            ++change;
        } else if (c == ']') {
            --change;
        }
    }
    return change;
}

struct SeasonTipper {
    std::string name;  // in normal form
    std::string short_name;
};

struct Reading {
    Problems problems;
    std::vector<SeasonTipper> tippers;
    SeasonKeys keys;
};

Reading read_form(std::string_view text, SeasonForm form) {
    Reading reading;
    const auto take = [&](const auto& season) {
        for (const auto& tipper : season.tippers) {
            reading.tippers.push_back({tipper.written_name, tipper.short_name});
        }
        reading.keys = season.keys;
    };
    if (form == SeasonForm::scorer) {
        take(read_scorer_season(text, reading.problems, Tippers::optional));
    } else {
        take(read_table_season(text, reading.problems, Tippers::optional));
    }
    return reading;
}

std::size_t line_count(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Where each tipper's block of a season file stands, as the season reader reads the file: from
// its header to the line before the next header of a table, leaving out blank lines and
// comments before that (1-based, the line after its last). None for a tipper written otherwise
// (in a list of inline tables). The text is one the reader took without a problem.
struct LineRange {
    std::size_t first;
    std::size_t end;
};

void add_headers(const toml::node& node, const std::vector<std::string>& lines,
                 std::set<std::size_t>& headers) {
    if (const toml::table* table = node.as_table()) {
        const std::size_t line = table->source().begin.line;
        if (line >= 1 && line <= lines.size() && lines[line - 1].starts_with('[')) {
            headers.insert(line);
        }
        for (auto&& [key, value] : *table) {
            add_headers(value, lines, headers);
        }
    } else if (const toml::array* list = node.as_array()) {
        for (const toml::node& entry : *list) {
            add_headers(entry, lines, headers);
        }
    }
}

std::vector<std::optional<LineRange>> tipper_ranges(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t newline = text.find('\n', begin);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string line(text.substr(begin, end - begin));
        line.erase(0, std::min(line.size(), line.find_first_not_of(" \t")));
        lines.push_back(std::move(line));
        begin = end + 1;
    }
    const toml::table root = toml::parse(text);
    std::set<std::size_t> headers;
    add_headers(root, lines, headers);
    std::vector<std::optional<LineRange>> ranges;
    const toml::array* tippers = root["tipper"].as_array();
    if (tippers == nullptr) {
        return ranges;
    }
    for (const toml::node& tipper : *tippers) {
        const std::size_t first = tipper.source().begin.line;
        if (!headers.contains(first)) {
            ranges.emplace_back();
            continue;
        }
        const auto next = headers.upper_bound(first);
        LineRange range{first, next == headers.end() ? lines.size() + 1 : *next};
        while (range.end - 1 > range.first &&
               (lines[range.end - 2].empty() || lines[range.end - 2].starts_with('#'))) {
            --range.end;
        }
        ranges.emplace_back(range);
    }
    return ranges;
}

// The offset of the start of line (1-based), text.size() past the last.
std::size_t offset_of_line(std::string_view text, std::size_t line) {
    std::size_t offset = 0;
    for (std::size_t l = 1; l < line && offset < text.size(); ++l) {
        const std::size_t newline = text.find('\n', offset);
        offset = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    return offset;
}

// The block's own name and short code as the season reader reads them (escapes and all);
// for a block that is no TOML, as its key lines write them.
std::string key_text(const std::string& block, std::string_view key) {
    try {
        const toml::table root = toml::parse(block);
        if (const std::optional<std::string> text = root["tipper"][0][key].value<std::string>()) {
            return *text;
        }
        return {};
    } catch (const toml::parse_error&) {
    }
    for (const MessageLine& text : plain_lines(block)) {
        const std::string line = trimmed(text.text);
        if (line.rfind(key, 0) != 0 || !key_line(line) ||
            line.find_first_not_of(' ', key.size()) != line.find('=')) {
            continue;
        }
        const std::size_t open = line.find('"');
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) {
            return line.substr(open + 1, close - open - 1);
        }
    }
    return {};
}

// Why a season file with the block in it would no longer be read (the programs refuse one
// over the limit); none when it fits. The block's comments count too.
std::optional<std::string> too_large(const std::string& with_block) {
    if (with_block.size() <= longest_season_file) {
        return std::nullopt;
    }
    return "die Saisondatei hätte damit " + std::to_string(with_block.size()) +
           " Bytes, höchstens 1 MiB (" + std::to_string(longest_season_file) +
           ") erlaubt; den Block ohne die vielen Kommentarzeilen schicken";
}

// A line of the block that a message points back to at its end ("… (schon in Zeile 27)"),
// counted in the block too. Only the end is looked at: a tipper's text quoted before it may
// hold the same words.
void count_earlier_line_in_block(std::string& message, std::size_t first_line,
                                 std::size_t end_line) {
    constexpr std::string_view earlier = "(schon in Zeile ";
    const std::size_t at = message.rfind(earlier);
    if (at == std::string::npos || !message.ends_with(')')) {
        return;
    }
    const std::size_t digits = at + earlier.size();
    const std::size_t close = message.size() - 1;
    std::size_t line = 0;
    const auto [end, error] =
        std::from_chars(message.data() + digits, message.data() + close, line);
    if (error != std::errc() || end != message.data() + close) {
        return;
    }
    if (line >= first_line && line < end_line) {
        message.replace(digits, close - digits,
                        std::to_string(line - first_line + 1) + " des Blocks");
    }
}

// A text as a TOML string: in quotes, with quotes, backslashes and control characters escaped,
// so that nothing written in a plain message reaches the season file as anything but the text.
std::string toml_text(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            quoted += "\\u00";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The plain form from line i on: "Name: …", then "Kürzel: …" (or "Kurz: …"), then the picks
// numbered from 1 in order, blank lines between them allowed. The list ends before the first
// line that is not the next number. On success i is the form's last line.
std::optional<TipBlock> plain_block(const std::vector<MessageLine>& lines, std::size_t& i,
                                    SeasonForm form) {
    const std::optional<std::string> name = plain_value(lines[i].text, "name");
    if (!name) {
        return std::nullopt;
    }
    std::size_t at = i + 1;
    const auto next_filled = [&] {
        while (at < lines.size() && trimmed(lines[at].text).empty()) {
            ++at;
        }
        return at < lines.size();
    };
    std::optional<std::string> code;
    if (next_filled()) {
        code = plain_value(lines[at].text, "kürzel");
        if (!code) {
            code = plain_value(lines[at].text, "kurz");
        }
    }
    if (!code) {
        return std::nullopt;
    }
    TipBlock block{"[[tipper]]\nname = " + toml_text(*name) + "\nkurz = " + toml_text(*code) +
                       "\n" + (form == SeasonForm::scorer ? "tips" : "tabelle") + " = [\n",
                   lines[at].sent, lines[i].quoted};
    std::size_t last = at;
    ++at;
    for (int number = 1; next_filled(); ++number, ++at) {
        const std::optional<NumberedPick> pick = numbered_pick(lines[at].text);
        if (!pick || pick->number != number) {
            break;
        }
        block.text += "  " + toml_text(pick->name) + ",\n";
        block.sent = lines[at].sent;
        last = at;
    }
    block.text += "]\n";
    i = last;
    return block;
}

// A time as the organiser's report writes it, in local time: "22.08.2026, 09:12 Uhr".
std::string local_time_text(std::int64_t seconds) {
    const auto when = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M Uhr", &local);
    return text;
}

}  // namespace

std::vector<TipBlock> find_tips(std::string_view message, SeasonForm form) {
    const std::vector<MessageLine> lines = plain_lines(message);
    std::vector<TipBlock> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (header_line(lines[i].text)) {
            TipBlock block{"[[tipper]]\n", lines[i].sent, lines[i].quoted};
            int depth = 0;
            std::size_t next = i + 1;
            for (; next < lines.size(); ++next) {
                const std::string& line = lines[next].text;
                if (header_line(line)) {
                    break;
                }
                if (depth <= 0 && !key_line(line) && trimmed(line).rfind('#', 0) != 0) {
                    break;
                }
                if (depth > 0 || !line.empty()) {
                    block.text += (depth > 0 ? line : trimmed(line)) + "\n";
                }
                block.sent = lines[next].sent;
                depth += bracket_change(line);
            }
            blocks.push_back(std::move(block));
            i = next - 1;
        } else if (auto block = plain_block(lines, i, form)) {
            blocks.push_back(std::move(*block));
        }
    }
    return blocks;
}

std::vector<TipBlock> without_repeats(std::vector<TipBlock> blocks) {
    std::vector<std::string> names;
    names.reserve(blocks.size());
    for (const TipBlock& block : blocks) {
        names.push_back(normal_form(key_text(block.text, "name")));
    }
    std::vector<TipBlock> kept;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const TipBlock& block = blocks[b];
        bool repeat = false;
        for (std::size_t o = 0; o < blocks.size() && !repeat; ++o) {
            const TipBlock& other = blocks[o];
            if (o == b) {
                continue;
            }
            if (other.text == block.text) {
                // The first of equal blocks stays, an unquoted one before a quoted one.
                repeat = other.quoted == block.quoted ? o < b : block.quoted;
            } else {
                repeat = block.quoted && !other.quoted && !names[b].empty() && names[o] == names[b];
            }
        }
        if (!repeat) {
            kept.push_back(block);
        }
    }
    return kept;
}

std::vector<std::string> find_tip_blocks(std::string_view message) {
    std::vector<std::string> texts;
    for (TipBlock& block : find_tips(message, SeasonForm::scorer)) {
        texts.push_back(std::move(block.text));
    }
    return texts;
}

TipIntake take_tips(std::string_view season_text, const std::vector<std::string>& blocks,
                    SeasonForm form, bool replace) {
    std::vector<TipBlock> dated;
    dated.reserve(blocks.size());
    for (const std::string& block : blocks) {
        dated.push_back({block, std::nullopt, false});
    }
    return take_tips(season_text, dated, form, {replace, false, {}});
}

TipIntake take_tips(std::string_view season_text, const std::vector<TipBlock>& blocks,
                    SeasonForm form, const TipRules& rules) {
    const bool replace = rules.replace;
    TipIntake intake;
    intake.text = std::string(season_text);
    Reading current = read_form(intake.text, form);
    if (!current.problems.empty()) {
        intake.season_problems = current.problems;
        return intake;
    }
    for (const TipBlock& dated : blocks) {
        const std::string& block = dated.text;
        TipVerdict verdict;
        verdict.name = key_text(block, "name");
        verdict.short_name = key_text(block, "kurz");
        const std::optional<std::int64_t> deadline = current.keys.deadline;
        verdict.late = deadline && dated.sent && *dated.sent > *deadline;
        if (!key_text(block, "eintritt").empty() || block.find("\neintritt") != std::string::npos) {
            verdict.why.emplace_back(
                "\"eintritt\" trägt tippspiel tipps selbst ein, nicht der Tippschein");
            intake.verdicts.push_back(std::move(verdict));
            continue;
        }
        if (verdict.late && !rules.take_late) {
            verdict.why.push_back("nach dem Tippschluss (" + current.keys.deadline_text +
                                  ") geschickt, am " + local_time_text(*dated.sent) +
                                  "; mit --nachreichen doch übernehmen");
            intake.verdicts.push_back(std::move(verdict));
            continue;
        }
        const std::string name = normal_form(verdict.name);
        const auto same_name = std::find_if(current.tippers.begin(), current.tippers.end(),
                                            [&](const SeasonTipper& t) { return t.name == name; });
        std::string candidate = intake.text;
        std::size_t first_line = 0;
        std::size_t end_line = 0;
        if (same_name != current.tippers.end() && !name.empty()) {
            if (!replace) {
                verdict.why.push_back(
                    "steht schon in der Saisondatei; mit --ersetzen werden "
                    "seine Tips durch diese ersetzt");
                intake.verdicts.push_back(std::move(verdict));
                continue;
            }
            const std::vector<std::optional<LineRange>> ranges = tipper_ranges(intake.text);
            const auto number = static_cast<std::size_t>(same_name - current.tippers.begin());
            if (number >= ranges.size() || !ranges[number]) {
                // Written in another form than a block of its own ([[tipper]] on its line).
                verdict.why.emplace_back(
                    "steht in der Saisondatei nicht als eigener [[tipper]]-"
                    "Block; dort von Hand ersetzen");
                intake.verdicts.push_back(std::move(verdict));
                continue;
            }
            const LineRange old = *ranges[number];
            const std::size_t from = offset_of_line(intake.text, old.first);
            const std::size_t to = offset_of_line(intake.text, old.end);
            // A tipper who joined late keeps the snapshot he joined after.
            const std::string joined = key_text(intake.text.substr(from, to - from), "eintritt");
            candidate = intake.text.substr(0, from) + block +
                        (joined.empty() ? "" : "eintritt = " + toml_text(joined) + "\n") +
                        intake.text.substr(to);
            first_line = old.first;
            end_line = old.first + line_count(block);
            verdict.replaced = true;
        } else {
            if (!candidate.empty() && candidate.back() != '\n') {
                candidate += '\n';
            }
            candidate += '\n';
            first_line = line_count(candidate) + 1;
            candidate += block;
            if (!rules.joined_after.empty()) {
                candidate += "eintritt = " + toml_text(rules.joined_after) + "\n";
            }
            end_line = first_line + line_count(block);
        }
        if (std::optional<std::string> why = too_large(candidate)) {
            verdict.why.push_back(std::move(*why));
            intake.verdicts.push_back(std::move(verdict));
            continue;
        }
        Reading read = read_form(candidate, form);
        for (const Problem& problem : read.problems) {
            // The lines of the block count from its [[tipper]]; faults elsewhere (a 21st
            // tipper) follow from it too.
            std::string message = problem.message;
            count_earlier_line_in_block(message, first_line, end_line);
            if (problem.line > first_line && problem.line < end_line) {
                message.insert(
                    0, "Zeile " + std::to_string(problem.line - first_line + 1) + " des Blocks: ");
            }
            verdict.why.push_back(std::move(message));
        }
        if (verdict.why.empty()) {
            const std::size_t number =
                verdict.replaced ? static_cast<std::size_t>(same_name - current.tippers.begin())
                                 : read.tippers.size() - 1;
            for (std::size_t t = 0; t < read.tippers.size(); ++t) {
                if (t != number && read.tippers[t].short_name == read.tippers[number].short_name) {
                    verdict.why.push_back("Kürzel \"" + verdict.short_name + "\" hat schon " +
                                          read.tippers[t].name + "; ein anderes wählen");
                }
            }
        }
        if (verdict.why.empty()) {
            verdict.accepted = true;
            intake.text = std::move(candidate);
            current = std::move(read);
        }
        intake.verdicts.push_back(std::move(verdict));
    }
    return intake;
}

std::string without_tippers(std::string_view season_text) {
    std::string text(season_text);
    std::vector<std::optional<LineRange>> ranges;
    try {
        ranges = tipper_ranges(text);
    } catch (const toml::parse_error&) {
        // A file that is no TOML has no blocks to tell apart: it stays as it is.
        return text;
    }
    // A tipper written otherwise than as a block of its own is the organiser's to take out.
    if (std::ranges::any_of(ranges, [](const auto& range) { return !range.has_value(); })) {
        return text;
    }
    // From the last block back, so that the lines of the ones before stay where they are.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        const std::size_t from = offset_of_line(text, (*range)->first);
        std::size_t to = offset_of_line(text, (*range)->end);
        while (to < text.size() && text[to] == '\n') {
            ++to;
        }
        text.erase(from, to - from);
    }
    while (!ranges.empty() && text.ends_with("\n\n")) {
        text.pop_back();
    }
    return text;
}

std::string verdict_line(const TipVerdict& verdict, bool late) {
    const std::string name = verdict.name.empty() ? "(ohne Namen)" : inert(verdict.name);
    if (verdict.accepted) {
        const char* word = verdict.replaced       ? "ersetzt: "
                           : late || verdict.late ? "nachgereicht: "
                                                  : "übernommen: ";
        return word + name + " (" + inert(verdict.short_name) + ")";
    }
    std::string line = "abgelehnt: " + name + ": ";
    for (std::size_t i = 0; i < verdict.why.size(); ++i) {
        line += (i == 0 ? "" : "; ") + verdict.why[i];
    }
    return line;
}

std::vector<std::string> missing_tippers(const std::vector<std::string>& expected,
                                         const std::vector<std::string>& tippers,
                                         std::optional<std::int64_t> deadline, std::int64_t now) {
    std::vector<std::string> missing;
    if (deadline && now > *deadline) {
        return missing;
    }
    for (const std::string& name : expected) {
        const std::string normal = normal_form(name);
        if (std::none_of(tippers.begin(), tippers.end(), [&](const std::string& tipper) {
                return normal_form(tipper) == normal;
            })) {
            missing.push_back(name);
        }
    }
    return missing;
}

}  // namespace season
