#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

#include "common/classic_page.h"
#include "common/honours.h"
#include "common/phone_page.h"
#include "files/descriptor.h"
#include "files/files.h"
#include "files/links.h"
#include "files/trust.h"
#include "history/history.h"
#include "runtime/run_time_error.h"
#include "season/season_file.h"
#include "season/season_record.h"
#include "season/tip_blocks.h"
#include "werkzeug/help.h"
#include "werkzeug/lines.h"
#include "werkzeug/pool_season.h"
#include "werkzeug/publishing.h"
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

// The bytes of the file from in a new file name of the directory to, of the mode given; errno or
// 0.
int copy_into(const std::string& from, int to, const std::string& name, mode_t mode) {
    const platform::Descriptor source(::open(from.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!source.open()) {
        return errno;
    }
    platform::Descriptor target(
        ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    // The mode exactly as the original's, whatever the umask: the published copy stays readable.
    if (!target.open() || ::fchmod(target.get(), mode) != 0) {
        return errno;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(target.get(), buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR) {
                return errno;
            }
            done += put > 0 ? put : 0;
        }
    }
    if (::fsync(target.get()) != 0) {
        return errno;
    }
    return target.close();
}

bool present_in(int directory, const std::string& name) {
    struct stat status {};
    return ::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// bytes in a new file name of the directory to, of the mode given; errno or 0.
int write_into(int to, const std::string& name, mode_t mode, const std::string& bytes) {
    platform::Descriptor target(
        ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!target.open() || ::fchmod(target.get(), mode) != 0) {
        return errno;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(target.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno != EINTR) {
            return errno;
        }
        done += put > 0 ? static_cast<std::size_t>(put) : 0;
    }
    if (::fsync(target.get()) != 0) {
        return errno;
    }
    return target.close();
}

// Every change made so far, undone in reverse order when a later step fails. The archive's
// directories are held open from the moment they are checked or made: whatever happens to their
// names meanwhile, the files go into the directories that were trusted.
class Steps {
public:
    ~Steps() {
        if (done_) {
            return;
        }
        for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
            (*step)();
        }
    }
    Steps() = default;
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    // A directory held from now on; -1 stays none.
    int hold(platform::Descriptor directory) {
        held_.push_back(std::move(directory));
        return held_.back().get();
    }

    // The new directory name in parent (shown as path), with exactly mode whatever the umask.
    int make_directory(int parent, const std::string& name, const std::string& path, mode_t mode) {
        if (::mkdirat(parent, name.c_str(), mode) != 0) {
            platform::fail_errno(errno, true, path);
        }
        undo_.emplace_back([parent, name] { ::unlinkat(parent, name.c_str(), AT_REMOVEDIR); });
        platform::Descriptor made(
            ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made.open() || ::fchmod(made.get(), mode) != 0) {
            platform::fail_errno(errno, true, path);
        }
        return hold(std::move(made));
    }
    void copy(const std::string& from, int to, const std::string& name, const std::string& path) {
        if (present_in(to, name)) {
            platform::fail_errno(EEXIST, true, path);
        }
        struct stat source {};
        if (::stat(from.c_str(), &source) != 0) {
            platform::fail_errno(errno, false, from);
        }
        // A copy that fails half-way is removed with the others.
        undo_.emplace_back([to, name] { ::unlinkat(to, name.c_str(), 0); });
        if (const int error = copy_into(from, to, name, source.st_mode & 0777); error != 0) {
            platform::fail_errno(error, true, path);
        }
    }
    // Never over a file that is there: rename(2) would replace it. Into a directory on another
    // file system (a page folder on a share) as a copy, the original removed after it.
    void move(const std::string& from, int to, const std::string& name, const std::string& path) {
        if (present_in(to, name)) {
            platform::fail_errno(EEXIST, true, path);
        }
        if (::renameat2(AT_FDCWD, from.c_str(), to, name.c_str(), RENAME_NOREPLACE) == 0) {
            undo_.emplace_back([from, to, name] {
                ::renameat2(to, name.c_str(), AT_FDCWD, from.c_str(), RENAME_NOREPLACE);
            });
            return;
        }
        if (errno != EXDEV) {
            platform::fail_errno(errno, true, from);
        }
        copy(from, to, name, path);
        struct stat source {};
        ::stat(from.c_str(), &source);
        if (::unlink(from.c_str()) != 0) {
            platform::fail_errno(errno, true, from);
        }
        const mode_t mode = source.st_mode & 0777;
        undo_.emplace_back([from, to, name, mode] {
            const platform::Descriptor back(
                ::openat(to, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (back.open()) {
                copy_into("/proc/self/fd/" + std::to_string(back.get()), AT_FDCWD, from, mode);
            }
        });
    }
    // A file written anew, its old bytes put back when a later step fails.
    void rewrite(const std::string& path, const std::string& old_text, std::string_view text) {
        platform::replace_file(path, text);
        undo_.emplace_back([path, old_text] {
            try {
                platform::replace_file(path, old_text);
            } catch (const platform::RunTimeError&) {
                // The archive holds the copy of it.
            }
        });
    }
    // A new file name in to (shown as path) holding bytes, of the mode given.
    void write(int to, const std::string& name, const std::string& path, const std::string& bytes,
               mode_t mode) {
        if (present_in(to, name)) {
            platform::fail_errno(EEXIST, true, path);
        }
        undo_.emplace_back([to, name] { ::unlinkat(to, name.c_str(), 0); });
        if (const int error = write_into(to, name, mode, bytes); error != 0) {
            platform::fail_errno(error, true, path);
        }
    }
    void finish() { done_ = true; }

private:
    std::vector<std::function<void()>> undo_;
    std::vector<platform::Descriptor> held_;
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

// The archive's directory at path as it is now, open, when there is one: the organiser's own and
// writable by nobody else, a link to it only as the pool's link rule follows one. Anything else
// is run-time error 5 naming path, before anything is moved.
platform::Descriptor trusted_archive_directory(const std::string& path) {
    std::optional<platform::CheckedDirectory> found = platform::open_trusted_directory(path);
    if (!found) {
        return {};
    }
    if (found->why) {
        platform::fail_explained(
            platform::error_number::access_denied, path,
            found->why.message + "; die Saison wird nicht abgeschlossen, nichts ist verschoben");
    }
    return platform::Descriptor(found->fd);
}

// Saisons/, Saisons/NAME/ and D/HTML/saison-NAME/ as far as they are there, looked at before
// anything else: another user's, or one he may change, is run-time error 5 naming it.
void refuse_untrusted_archive(const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        trusted_archive_directory(directory);
    }
}

// The archive's directory name in parent (shown as path): the one there, when it is trusted,
// else a new one of the mode given.
int archive_directory(Steps& steps, int parent, const std::string& name, const std::string& path,
                      mode_t mode) {
    platform::Descriptor there = trusted_archive_directory(path);
    if (there.open()) {
        return steps.hold(std::move(there));
    }
    return steps.make_directory(parent, name, path, mode);
}

// The site's directory, where the archived pages get their folder; a link to it as every link is
// followed.
platform::Descriptor site_directory() {
    const std::string site = common::site_file("");
    const platform::LinkTarget target = platform::follow_links(site);
    platform::Descriptor directory(
        ::open(target.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory.open()) {
        platform::fail_errno(errno, true, site);
    }
    return directory;
}

}  // namespace

// neue-saison: closes the season into Saisons/NAME/ and D/HTML/saison-NAME/, all or nothing,
// and leaves the pool ready for the next one.
int neue_saison(const common::Pool& pool, const Arguments& arguments) {
    if (arguments.size() > 1) {
        return usage_error("neue-saison");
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
    refuse_untrusted_archive({common::seasons_directory, archive, pages});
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
    const int seasons = archive_directory(steps, AT_FDCWD, common::seasons_directory,
                                          common::seasons_directory, 0700);
    const int archived = archive_directory(steps, seasons, directory, archive, 0700);
    const int archived_pages =
        archive_directory(steps, steps.hold(site_directory()),
                          common::archived_pages_directory(directory), pages, 0755);
    const std::optional<std::string> feed = archived_feed(pool, directory);
    for (const std::string& file : published) {
        if (feed && file == phone.feed_file) {
            struct stat live {};
            const mode_t mode =
                ::stat(common::site_file(file).c_str(), &live) == 0 ? live.st_mode & 0777 : 0644;
            steps.write(archived_pages, file, inside(pages, file), *feed, mode);
        } else if (present(common::site_file(file))) {
            steps.copy(common::site_file(file), archived_pages, file, inside(pages, file));
        }
    }
    // The next season starts without last season's tippers: they send their tips again,
    // and the archive keeps the old ones.
    bool tippers_taken_out = false;
    if (present(pool.files.season)) {
        steps.copy(pool.files.season, archived, pool.files.season,
                   inside(archive, pool.files.season));
        const std::string season_text =
            season::season_text(pool.files.season, built_in_season(pool));
        const std::string next = season::without_tippers(season_text);
        if (next != season_text) {
            steps.rewrite(pool.files.season, season_text, next);
            tippers_taken_out = true;
        }
    }
    for (const std::string& file : {pool.files.data, data_record, pool.files.history}) {
        if (present(file)) {
            steps.move(file, archived, file, inside(archive, file));
        }
    }
    for (const std::string& file : moved_pages) {
        if (present(common::site_file(file))) {
            steps.move(common::site_file(file), archived, file, inside(archive, file));
        }
    }
    steps.finish();

    std::string said =
        "Saison " + name + " abgeschlossen: " + archive + "/ (privat), Seiten in " + pages + "/.\n";
    if (tippers_taken_out) {
        said += pool.files.season + " ist jetzt ohne Tipper; die der alten Saison stehen in " +
                inside(archive, pool.files.season) + ".\n";
    }
    said += "Als Nächstes in " + pool.files.season + " die neue Saison eintragen (saison, " +
            (pool.program == "VINDEL01" ? "vereine und torschuetzen" : "vereine") +
            "), den Tippschein schreiben (tippspiel tippschein) und die Tips einlesen "
            "(tippspiel tipps DATEI).\n";
    std::cout << wrapped(said, terminal_width());
    mark_for_publishing(pool);
    return 0;
}

}  // namespace werkzeug
