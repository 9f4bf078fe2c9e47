/*
 * Turns the converter's job lines into German text for the terminal. A line is split at its tabs
 * first and its fields are unescaped afterwards, so an escaped tab cannot shift the fields.
 * Hand-overs and messages are appended as they come, while the PDF names are collected and listed
 * at the end.
 */
#include "werkzeug/printer_lines.h"

#include <cstddef>
#include <vector>

namespace werkzeug {

namespace {

// No more lines than a terminal can take in at a glance are read.
constexpr std::size_t most_lines = 200;

// A field as the converter meant it, without the control characters it may carry (an answer of
// lp's, a file name).
std::string unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        // An escaped tab or newline becomes the real control character here and is dropped by the
        // test below; an escaped backslash gives one backslash, and a single one at the end of the
        // field stays.
        if (c == '\\' && i + 1 < field.size()) {
            const char next = field[++i];
            c = next == 't' ? '\t' : next == 'n' ? '\n' : next;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, which keeps UTF-8 letters whole.
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> fields_of(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        const std::size_t tab = line.find('\t', at);
        // In the last field tab is npos, and substr cuts the oversized length down to the rest of
        // the line.
        fields.push_back(unescaped(line.substr(at, tab - at)));
        if (tab == std::string_view::npos) {
            return fields;
        }
        at = tab + 1;
    }
}

// A PDF's name as the organiser finds it in the pool's Druck/.
std::string in_print_folder(const std::string& path) {
    constexpr std::string_view folder = "Druck/";
    return path.starts_with(folder) ? path.substr(folder.size()) : path;
}

}  // namespace

std::string printer_lines(std::string_view job_lines, const std::string& pool) {
    std::string said;
    std::vector<std::string> pdfs;
    std::size_t read = 0;
    std::size_t at = 0;
    while (at < job_lines.size() && read < most_lines) {
        std::size_t end = job_lines.find('\n', at);
        if (end == std::string_view::npos) {
            end = job_lines.size();
        }
        const std::vector<std::string> fields = fields_of(job_lines.substr(at, end - at));
        at = end + 1;
        ++read;
        // fields_of returns at least one field, even for an empty line. The other indices need the
        // size tests below, which pass over a line that is too short.
        const std::string& kind = fields[0];
        if (kind == "pdf" && fields.size() >= 2) {
            pdfs.push_back(in_print_folder(fields[1]));
        } else if (kind == "gedruckt" && fields.size() >= 4) {
            said += "Gedruckt: " + in_print_folder(fields[1]) + " an die Druckerwarteschlange " +
                    (fields[2].empty() ? "des Systems" : fields[2]) + " übergeben" +
                    (fields[3].empty() ? "" : ": " + fields[3]) + '\n';
        } else if (kind == "nicht-gedruckt" && fields.size() >= 3) {
            said += "Nicht gedruckt: " + in_print_folder(fields[1]) + ", " + fields[2] + '\n';
        } else if (kind == "meldung" && fields.size() >= 2) {
            said += "Drucker: " + fields[1] + '\n';
        }
    }
    if (pdfs.size() == 1) {
        said += "1 Bericht als PDF in " + pool + "/Druck: " + pdfs[0] + '\n';
    } else if (pdfs.size() > 1) {
        said += std::to_string(pdfs.size()) + " Berichte als PDF in " + pool + "/Druck:\n";
        for (const std::string& pdf : pdfs) {
            said += "  " + pdf + '\n';
        }
    }
    return said;
}

}  // namespace werkzeug
