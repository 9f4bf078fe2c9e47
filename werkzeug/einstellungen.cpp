// tippspiel einstellungen: the pool's settings file tippspiel.toml read for the launcher, which
// reads no TOML itself. It prints every setting as a line KEY=VALUE on standard output (the
// standard value where the file has none); a file that cannot count (faulty, not the user's own,
// writable by others) is one line on standard error, and the standard values are printed.
#include "werkzeug/einstellungen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "files/descriptor.h"
#include "files/links.h"
#include "files/text_file.h"
#include "files/trust.h"
#include "runtime/run_time_error.h"
#include "season/names.h"
#include "season/syntax_message.h"
#include "werkzeug/help.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

namespace {

constexpr const char* file_name = "tippspiel.toml";
constexpr std::size_t longest_file = std::size_t{64} * 1024;
constexpr long long longest_time_limit = 24LL * 60 * 60;
constexpr long long longest_league_time_limit = 600;

// Why a settings file does not count; the standard values hold then.
class NotUsed {
public:
    explicit NotUsed(std::string line) : line_(std::move(line)) {}
    const std::string& line() const { return line_; }

private:
    std::string line_;
};

[[noreturn]] void not_used(const std::string& why, const std::string& where = {}) {
    throw NotUsed(std::string(file_name) + where + ": " + why + "; es gelten die Standardwerte");
}

std::string at_position(std::size_t line, std::size_t column) {
    return " Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column);
}

[[noreturn]] void faulty(const toml::node& at, const std::string& why) {
    not_used(why, at_position(at.source().begin.line, at.source().begin.column));
}

// The file's text, when there is one that is the user's own: settings choose where the reports
// are printed, so another user's file, or one another user may change, is not followed.
std::optional<std::string> own_text() {
    const int fd = platform::open_followed(file_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        not_used("nicht lesbar");
    }
    const platform::Descriptor file(fd);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        not_used("nicht lesbar");
    }
    if (const platform::Distrust why = platform::distrust(status, file_name, {}); why) {
        throw NotUsed(why.message + "; es gelten die Standardwerte");
    }
    std::string text = platform::read_up_to(file.get(), longest_file + 1, file_name);
    if (text.size() > longest_file) {
        not_used("zu groß (mehr als 64 KiB)");
    }
    return text;
}

// A queue's name as lp takes it: printable ASCII without blanks, not beginning with '-'.
bool queue_name(std::string_view name) {
    if (name.empty() || name.front() == '-' || name.size() > 127) {
        return false;
    }
    for (const char c : name) {
        if (c <= ' ' || c > '~' || c == '/' || c == '#') {
            return false;
        }
    }
    return true;
}

// An address of the league's service: http or https, printable ASCII without blanks or quotes.
bool league_address(std::string_view address) {
    if (!(address.starts_with("https://") || address.starts_with("http://")) ||
        address.size() > 2000) {
        return false;
    }
    return std::ranges::none_of(address, [](char c) {
        return c <= ' ' || c > '~' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\';
    });
}

Settings read_settings(std::string_view text) {
    toml::table root;
    try {
        root = toml::parse(text, std::string_view(file_name));
    } catch (const toml::parse_error& error) {
        const auto& begin = error.source().begin;
        not_used(season::syntax_message(error.description(), text, begin.line, begin.column),
                 at_position(begin.line, begin.column));
    }
    Settings settings;
    for (const auto& [key, value] : root) {
        if (key == "drucker") {
            const auto* name = value.as_string();
            if (name == nullptr || !queue_name(name->get())) {
                faulty(value,
                       "drucker ist der Name einer Druckerwarteschlange oder \"standard\", in "
                       "Anführungszeichen, ohne Leerzeichen");
            }
            settings.printer = name->get();
        } else if (key == "veroeffentlichen_zeitlimit") {
            const auto* seconds = value.as_integer();
            if (seconds == nullptr || seconds->get() < 1 || seconds->get() > longest_time_limit) {
                faulty(value, "veroeffentlichen_zeitlimit ist eine Zahl von Sekunden, 1 bis 86400");
            }
            settings.time_limit = seconds->get();
        } else if (key == "eingabe") {
            const auto* mode = value.as_string();
            if (mode == nullptr || (mode->get() != "einfuegen" && mode->get() != "ersetzen")) {
                faulty(value, "eingabe ist \"einfuegen\" oder \"ersetzen\"");
            }
            settings.entry = mode->get();
        } else if (key == "ligadaten_adresse") {
            const auto* address = value.as_string();
            if (address == nullptr || !league_address(address->get())) {
                faulty(value,
                       "ligadaten_adresse ist eine Adresse https://…, in "
                       "Anführungszeichen, ohne Leerzeichen");
            }
            settings.league_address = address->get();
        } else if (key == "ligadaten_zeitlimit") {
            const auto* seconds = value.as_integer();
            if (seconds == nullptr || seconds->get() < 1 ||
                seconds->get() > longest_league_time_limit) {
                faulty(value, "ligadaten_zeitlimit ist eine Zahl von Sekunden, 1 bis 600");
            }
            settings.league_time_limit = seconds->get();
        } else {
            // The key as written may hold anything a TOML string can: it is quoted inert.
            faulty(value, "unbekannte Einstellung " + season::quoted_text(key.str()) +
                              " (bekannt: drucker, eingabe, veroeffentlichen_zeitlimit, "
                              "ligadaten_adresse, ligadaten_zeitlimit)");
        }
    }
    return settings;
}

}  // namespace

Settings pool_settings() {
    try {
        if (const std::optional<std::string> text = own_text()) {
            return read_settings(*text);
        }
    } catch (const NotUsed& reason) {
        std::cerr << reason.line() << '\n';
    } catch (const platform::RunTimeError& error) {
        std::cerr << error.report() << "; es gelten die Standardwerte\n";
    }
    return {};
}

int einstellungen(const common::Pool& /*pool*/, const Arguments& arguments) {
    if (!arguments.empty()) {
        return usage_error("einstellungen");
    }
    const Settings settings = pool_settings();
    std::cout << "drucker=" << settings.printer << '\n'
              << "veroeffentlichen_zeitlimit=" << settings.time_limit << '\n'
              << "eingabe=" << settings.entry << '\n';
    return 0;
}

}  // namespace werkzeug
