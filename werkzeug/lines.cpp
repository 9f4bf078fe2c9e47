/*
 * Breaks text for the terminal between words, measuring in characters, not bytes. wrapped cuts its
 * text at the newlines and passes each line to wrap_line, which appends the result to one shared
 * output string. The width comes from the caller, who can take it from terminal_width.
 */
#include "werkzeug/lines.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

namespace werkzeug {

namespace {

constexpr std::size_t standard_width = 80;

// Characters as the terminal shows them: UTF-8 sequences count once.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t begin = line.find_first_not_of(' ', at);
        if (begin == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find(' ', begin), line.size());
        words.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return words;
}

void wrap_line(std::string_view line, std::size_t width, std::string& out) {
    // A line that fits keeps its inner runs of blanks; one that is broken gets single blanks
    // between its words.
    if (characters(line) <= width) {
        out.append(line).push_back('\n');
        return;
    }
    const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    const std::string continuation(indent + 2, ' ');
    std::string current(indent, ' ');
    std::size_t shown = indent;
    bool empty = true;
    for (const std::string_view word : words_of(line)) {
        const std::size_t length = characters(word);
        // The 1 is the blank before the word. A line's first word is not tested, or a too long one
        // would leave a line of blanks before it. With width 10, "aaaa bbbb cccc" breaks at 9 + 1
        // + 4 = 14.
        if (!empty && shown + 1 + length > width) {
            out += current + '\n';
            current = continuation;
            shown = continuation.size();
            empty = true;
        }
        if (!empty) {
            current += ' ';
            ++shown;
        }
        current += word;
        shown += length;
        empty = false;
    }
    out += current + '\n';
}

}  // namespace

std::size_t terminal_width() {
    winsize size{};
    std::size_t columns = standard_width;
    // Without a terminal on standard output, or below 20 columns, 80 stays: 60 columns give 59, 10
    // or 200 give 79.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20 &&
        size.ws_col < standard_width) {
        columns = size.ws_col;
    }
    // The last column stays free: a terminal that has written there wraps at the next
    // character, and a line of its full width would show an empty line after it.
    return columns - 1;
}

std::string wrapped(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        wrap_line(text.substr(at, end - at), width, out);
        at = end + 1;
    }
    return out;
}

}  // namespace werkzeug
