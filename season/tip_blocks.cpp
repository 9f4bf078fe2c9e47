#include "season/tip_blocks.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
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
        case U'\r':
            return;
        default:
            platform::append_utf8(out, c);
    }
}

std::vector<std::string> plain_lines(std::string_view message) {
    std::vector<std::string> lines(1);
    for (std::size_t at = 0; at < message.size();) {
        const platform::utf8::Character c = platform::utf8::read(message, at);
        if (!c.valid) {
            // Left as it came: the season check names the byte and its line.
            lines.back() += message[at];
        } else if (c.code_point == U'\n' || (c.code_point == U'\r' && (at + 1 == message.size() ||
                                                                       message[at + 1] != '\n'))) {
            lines.emplace_back();
        } else {
            append_plain(lines.back(), c.code_point);
        }
        at += c.length;
    }
    for (std::string& line : lines) {
        // Quote markers of a reply, as many as there are, each with the blank after it; the
        // indentation of the text quoted stays.
        std::size_t start = 0;
        while (true) {
            const std::size_t at = line.find_first_not_of(" \t", start);
            if (at == std::string::npos || line[at] != '>') {
                break;
            }
            start = at + 1 < line.size() && line[at + 1] == ' ' ? at + 2 : at + 1;
        }
        line.erase(0, start);
        line.erase(line.find_last_not_of(" \t") + 1);
    }
    return lines;
}

std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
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

bool key_line(const std::string& text) {
    const std::string line = trimmed(text);
    const std::size_t end =
        line.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    return end != 0 && end != std::string::npos &&
           line.find_first_not_of(' ', end) != std::string::npos &&
           line[line.find_first_not_of(' ', end)] == '=';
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
};

Reading read_form(std::string_view text, SeasonForm form) {
    Reading reading;
    const auto take = [&](const auto& season) {
        for (const auto& tipper : season.tippers) {
            reading.tippers.push_back({tipper.written_name, tipper.short_name});
        }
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
    for (const std::string& text : plain_lines(block)) {
        const std::string line = trimmed(text);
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

}  // namespace

std::vector<std::string> find_tip_blocks(std::string_view message) {
    const std::vector<std::string> lines = plain_lines(message);
    std::vector<std::string> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!header_line(lines[i])) {
            continue;
        }
        std::string block = "[[tipper]]\n";
        int depth = 0;
        std::size_t next = i + 1;
        for (; next < lines.size(); ++next) {
            const std::string& line = lines[next];
            if (header_line(line)) {
                break;
            }
            if (depth <= 0 && !key_line(line) && trimmed(line).rfind('#', 0) != 0) {
                break;
            }
            if (depth > 0 || !line.empty()) {
                block += (depth > 0 ? line : trimmed(line)) + "\n";
            }
            depth += bracket_change(line);
        }
        blocks.push_back(std::move(block));
        i = next - 1;
    }
    return blocks;
}

TipIntake take_tips(std::string_view season_text, const std::vector<std::string>& blocks,
                    SeasonForm form, bool replace) {
    TipIntake intake;
    intake.text = std::string(season_text);
    Reading current = read_form(intake.text, form);
    if (!current.problems.empty()) {
        intake.season_problems = current.problems;
        return intake;
    }
    for (const std::string& block : blocks) {
        TipVerdict verdict;
        verdict.name = key_text(block, "name");
        verdict.short_name = key_text(block, "kurz");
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
            candidate = intake.text.substr(0, from) + block + intake.text.substr(to);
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
        const char* word = verdict.replaced ? "ersetzt: "
                           : late           ? "nachgereicht: "
                                            : "übernommen: ";
        return word + name + " (" + inert(verdict.short_name) + ")";
    }
    std::string line = "abgelehnt: " + name + ": ";
    for (std::size_t i = 0; i < verdict.why.size(); ++i) {
        line += (i == 0 ? "" : "; ") + verdict.why[i];
    }
    return line;
}

}  // namespace season
