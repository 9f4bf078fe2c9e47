#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/honours.h"
#include "common/phone_page.h"
#include "common/web_page.h"
#include "files/files.h"
#include "history/history.h"
#include "runtime/run_time_error.h"
#include "season/season_record.h"
#include "werkzeug/pool_season.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

namespace {

namespace fs = std::filesystem;

// A season's name as a directory name: "2026/27" as 2026-27; letters, digits, ".", "_" and "-"
// only, not starting with a dot, so that it names one directory inside Saisons/ and no other.
std::string directory_name(std::string name) {
    for (char& c : name) {
        c = c == '/' || c == ' ' ? '-' : c;
    }
    if (name.empty() || name.size() > 40 || name.front() == '.' || name.front() == '-') {
        return {};
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) {
            return {};
        }
    }
    return name;
}

// The years of the season's snapshots: "2026-27" from August 2026 to May 2027, "2026" within
// one year; "" without a snapshot.
std::string year_span(const common::Pool& pool) {
    std::error_code unknown;
    if (!fs::is_regular_file(pool.files.history, unknown)) {
        return {};
    }
    const history::History history(pool.files.history);
    const std::vector<history::Snapshot> all = history.snapshots();
    if (all.empty() || all.front().taken.size() < 4 || all.back().taken.size() < 4) {
        return {};
    }
    const std::string first = all.front().taken.substr(0, 4);
    const std::string last = all.back().taken.substr(0, 4);
    return first == last ? first : first + "-" + last.substr(2);
}

std::string inside(const std::string& directory, std::string_view file) {
    return (fs::path(directory) / file).string();
}

bool present(const std::string& path) {
    std::error_code unknown;
    return fs::symlink_status(path, unknown).type() != fs::file_type::not_found;
}

// Every change made so far, undone in reverse order when a later step fails.
class Steps {
public:
    ~Steps() {
        if (done_) {
            return;
        }
        for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
            std::error_code ignored;
            (*step)(ignored);
        }
    }
    Steps() = default;
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    void make_directory(const std::string& path, mode_t mode) {
        if (::mkdir(path.c_str(), mode) != 0) {
            platform::fail_errno(errno, true, path);
        }
        // The mode exactly as asked, whatever the umask.
        ::chmod(path.c_str(), mode);
        undo_.emplace_back([path](std::error_code& error) { fs::remove_all(path, error); });
    }
    void copy(const std::string& from, const std::string& to) {
        std::error_code error;
        if (present(to)) {
            platform::fail_errno(EEXIST, true, to);
        }
        // A copy that fails half-way is removed with the others.
        undo_.emplace_back([to](std::error_code& e) { fs::remove(to, e); });
        fs::copy_file(from, to, fs::copy_options::none, error);
        if (error) {
            platform::fail_errno(error.value(), true, to);
        }
    }
    // Never over a file that is there: rename(2) would replace it.
    void move(const std::string& from, const std::string& to) {
        std::error_code error;
        if (present(to)) {
            platform::fail_errno(EEXIST, true, to);
        }
        fs::rename(from, to, error);
        if (error) {
            platform::fail_errno(error.value(), true, from);
        }
        undo_.emplace_back([from, to](std::error_code& e) { fs::rename(to, from, e); });
    }
    void write(const std::string& to, const std::string& bytes) {
        if (present(to)) {
            platform::fail_errno(EEXIST, true, to);
        }
        undo_.emplace_back([to](std::error_code& e) { fs::remove(to, e); });
        platform::replace_file(to, bytes);
    }
    void finish() { done_ = true; }

private:
    std::vector<std::function<void(std::error_code&)>> undo_;
    bool done_ = false;
};

// The closed season's feed as its published copy holds it: with the page's address from the
// season file, its own address and its links are the archive's, not the live feed's. None when
// a plain copy is right (links relative to the copy, or no history to write it from), or when
// the season file cannot be read now.
std::optional<std::string> archived_feed(const common::Pool& pool, const std::string& directory) {
    std::error_code unknown;
    if (!present(common::site_file(pool.phone.feed_file)) ||
        !fs::is_regular_file(pool.files.history, unknown)) {
        return std::nullopt;
    }
    std::string address;
    try {
        read_season_for_tip_form(pool);
        address = season_page_address(pool);
    } catch (const platform::RunTimeError&) {
        return std::nullopt;
    }
    if (address.empty()) {
        return std::nullopt;
    }
    const history::History history(pool.files.history);
    const std::string archived =
        common::address_beside(address, common::archived_pages_directory(directory) + "/" +
                                            std::string(pool.phone.page_file));
    return common::history_feed(pool.phone, history.snapshots(), address, archived);
}

}  // namespace

// neue-saison: closes the season into Saisons/NAME/ and D/HTML/saison-NAME/, all or nothing,
// and leaves the pool ready for the next one.
int neue_saison(const common::Pool& pool, const Arguments& arguments) {
    if (arguments.size() > 1) {
        std::cerr << "Aufruf: tippspiel neue-saison [VINDEL01|marost01] [-C VERZEICHNIS] [NAME]\n";
        return 2;
    }
    const std::string data_record = season::record_file_name(pool.files.data);
    // Without a season to close there is no name to find, and nothing to do.
    if (arguments.empty() && !present(pool.files.data) && !present(pool.files.history)) {
        std::cout << "Nichts abzuschließen: weder " << pool.files.data << " noch "
                  << pool.files.history << " ist da.\n";
        return 1;
    }
    std::string name = arguments.empty() ? "" : arguments.front();
    if (name.empty()) {
        read_season_for_tip_form(pool);
        name = tip_form(pool).season_name;
    }
    if (name.empty()) {
        name = year_span(pool);
    }
    if (name.empty()) {
        std::cout << "Name der Saison (etwa 2026-27): " << std::flush;
        std::getline(std::cin, name);
    }
    const std::string directory = directory_name(name);
    if (directory.empty()) {
        std::cerr << "Saisonname \"" << name
                  << "\" geht nicht als Verzeichnisname; Buchstaben, Ziffern, . _ - und / "
                     "nehmen, etwa: tippspiel neue-saison 2026-27\n";
        return 2;
    }
    const std::string archive = inside(common::seasons_directory, directory);
    const std::string pages = common::site_file(common::archived_pages_directory(directory));
    const common::PhonePool& phone = pool.phone;
    // What the published copy holds, and what goes from the site into the archive.
    const std::vector<std::string> published = {
        std::string(phone.page_file), std::string(phone.classic_file),
        std::string(phone.chat_file), std::string(phone.csv_file),
        std::string(phone.feed_file), common::tip_form_file(phone)};
    const std::vector<std::string> moved_pages = {
        std::string(phone.page_file), std::string(phone.chat_file), std::string(phone.csv_file),
        std::string(phone.feed_file), common::tip_form_file(phone)};
    // Both programs of a pool directory close their seasons into the same Saisons/NAME/: it is
    // taken only when it holds this program's season already.
    if (present(inside(archive, pool.files.history)) || present(inside(archive, pool.files.data)) ||
        present(inside(archive, pool.files.season)) || present(inside(pages, phone.page_file))) {
        std::cerr << archive << " hat schon eine Saison von " << pool.program
                  << "; die Saison unter einem anderen Namen abschließen: tippspiel neue-saison "
                     "NAME\n";
        return 1;
    }

    if (!present(pool.files.data) && !present(pool.files.history)) {
        std::cout << "Nichts abzuschließen: weder " << pool.files.data << " noch "
                  << pool.files.history << " ist da.\n";
        return 1;
    }

    Steps steps;
    if (!present(common::seasons_directory)) {
        steps.make_directory(common::seasons_directory, 0700);
    }
    if (!present(archive)) {
        steps.make_directory(archive, 0700);
    }
    if (!present(pages)) {
        steps.make_directory(pages, 0755);
    }
    const std::optional<std::string> feed = archived_feed(pool, directory);
    for (const std::string& file : published) {
        if (feed && file == phone.feed_file) {
            steps.write(inside(pages, file), *feed);
        } else if (present(common::site_file(file))) {
            steps.copy(common::site_file(file), inside(pages, file));
        }
    }
    if (present(pool.files.season)) {
        steps.copy(pool.files.season, inside(archive, pool.files.season));
    }
    for (const std::string& file : {pool.files.data, data_record, pool.files.history}) {
        if (present(file)) {
            steps.move(file, inside(archive, file));
        }
    }
    for (const std::string& file : moved_pages) {
        if (present(common::site_file(file))) {
            steps.move(common::site_file(file), inside(archive, file));
        }
    }
    steps.finish();

    std::cout << "Saison " << name << " abgeschlossen: " << archive << "/ (privat), Seiten in "
              << pages << "/.\n"
              << "Für die neue Saison " << pool.files.season << " bearbeiten (saison, vereine"
              << (pool.program == "VINDEL01" ? ", torschuetzen" : "")
              << "), den Tippschein schreiben (tippspiel tippschein) und die Tips einlesen "
                 "(tippspiel tipps DATEI).\n";
    return 0;
}

}  // namespace werkzeug
