/*
 * Makes a directory into a pool, or fills in what an existing pool lacks: the folders D and
 * D/HTML, two page files and two season files copied from templates. set_up_pool changes the
 * working directory of the process to the pool and leaves it there, so the later steps use
 * relative paths. Whatever is already in place is kept. The value made records what was found
 * before the first change and decides whether the closing message is written.
 */
#include "werkzeug/pool_setup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/descriptor.h"

namespace werkzeug {

namespace {

// lstat does not follow links, so a dangling link counts as there too and its name is not filled
// with a template.
bool is_there(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// stat follows links, so a link to a directory passes as one.
bool is_directory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The directory a path is in, as dirname(1) says it.
std::string parent_of(std::string path) {
    // Slashes at the end go first, so "a/b/" gives "a" and not "a/b". A bare "pool" gives ".", and
    // "/pool" is cut down to nothing and becomes "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    path.resize(slash);
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path.empty() ? "/" : path;
}

// The entries of the working directory, but . and ..
std::vector<std::string> entries() {
    std::vector<std::string> names;
    DIR* directory = ::opendir(".");
    if (directory == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(directory);
    return names;
}

// Whether something of a pool is among the entries already.
bool is_pool(const std::vector<std::string>& names) {
    // One match is enough. The names must fit exactly, while the prefixes tested below also catch
    // the season files such as VINDEL01.toml.
    constexpr std::array<std::string_view, 7> pool_entries = {"D",
                                                              "LPT1",
                                                              "Druck",
                                                              "veroeffentlichen",
                                                              "tippspiel.toml",
                                                              ".VINDEL01.lock",
                                                              ".marost01.lock"};
    for (const std::string& name : names) {
        for (const std::string_view entry : pool_entries) {
            if (name == entry) {
                return true;
            }
        }
        if (name.starts_with("VINDEL01.") || name.starts_with("marost01.")) {
            return true;
        }
    }
    return false;
}

// Looks through the directories in order and takes the first regular file: the folder under root,
// then the share directory under root, then the system's. A directory of that name is passed over.
std::optional<std::string> template_named(const std::string& name, const std::string& folder,
                                          const std::string& root) {
    const std::array<std::string, 3> directories{
        root + "/" + folder, root + "/share/tippspiel/templates", "/usr/share/tippspiel/templates"};
    for (const std::string& directory : directories) {
        std::string path = directory;
        path += '/';
        path += name;
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            return path;
        }
    }
    return std::nullopt;
}

// The template's bytes under a name of its own, then linked into place, which never replaces
// an entry: a second launcher starting at the same moment cannot empty a file a program
// already reads.
bool copy_into_place(const std::string& source, const std::string& target) {
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        return false;
    }
    // mkstemp writes the name it chose over the X's in copy. The copy lies beside the target
    // because a hard link cannot cross file systems.
    std::string copy = target + ".XXXXXX";
    const platform::Descriptor written(::mkstemp(copy.data()));
    if (!written.open()) {
        return false;
    }
    // The mask can only be read by setting it, so it is put back at once. mkstemp creates the file
    // for its owner alone; with a mask of 022 the fchmod makes it 0644, like an ordinarily created
    // file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool done = ::fchmod(written.get(), 0666 & ~mask) == 0;
    std::size_t at = 0;
    while (done && at < bytes.size()) {
        // write may take fewer bytes than offered, so at moves on by what was taken. An
        // interrupted call is repeated; any other error ends the loop with done false.
        const ssize_t n = ::write(written.get(), bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        done = n > 0;
        at += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // EEXIST counts as success, since the target is then in place from elsewhere. The link is
    // tried only after a complete copy, and the temporary name is removed in either case.
    done = done && (::link(copy.c_str(), target.c_str()) == 0 || errno == EEXIST);
    ::unlink(copy.c_str());
    return done;
}

// The pool's path as the organiser's shell names it once there (its links kept): the directory
// taken from $PWD where that is still the working directory; otherwise as the system has it.
std::string shown_path(const std::string& directory) {
    std::filesystem::path path = directory;
    if (const char* pwd = std::getenv("PWD"); path.is_relative() && pwd != nullptr && *pwd == '/') {
        struct stat named {};
        struct stat here {};
        // The same device and inode mean the same directory, so a stale $PWD is not used. With
        // $PWD at /home/pools, "neu" becomes "/home/pools/neu".
        if (::stat(pwd, &named) == 0 && ::stat(".", &here) == 0 && named.st_dev == here.st_dev &&
            named.st_ino == here.st_ino) {
            path = std::filesystem::path(pwd) / path;
        }
    }
    // Empty when the path is still relative; set_up_pool then asks the system for the name.
    return path.is_absolute() ? path.lexically_normal().string() : std::string();
}

}  // namespace

int set_up_pool(const std::string& directory, const std::string& templates_root, std::ostream& said,
                std::ostream& errors) {
    enum class Made { no, fresh, empty, among_other_files } made = Made::no;
    if (is_there(directory)) {
        if (!is_directory(directory)) {
            errors << "tippspiel: " << directory << " ist kein Verzeichnis\n";
            return 1;
        }
    } else {
        const std::string parent = parent_of(directory);
        if (!is_directory(parent)) {
            errors << "tippspiel: das Verzeichnis " << parent << " gibt es nicht; " << directory
                   << " wird nicht angelegt\n";
            return 1;
        }
        if (::mkdir(directory.c_str(), 0777) != 0) {
            errors << "tippspiel: Verzeichnis " << directory << " kann nicht angelegt werden\n";
            return 1;
        }
        made = Made::fresh;
    }
    // Must come before chdir, because a relative directory and $PWD both refer to the directory
    // the program was started in.
    std::string pool = shown_path(directory);
    while (pool.size() > 1 && pool.back() == '/') {
        pool.pop_back();
    }
    if (::chdir(directory.c_str()) != 0) {
        errors << "tippspiel: " << directory << " ist nicht zugänglich\n";
        return 1;
    }
    struct stat named {};
    struct stat here {};
    // The path was tidied as text only, and "link/../pool" can lead elsewhere once link is
    // followed. If it does not name the directory just entered, the system's own path is taken.
    if (pool.empty() || ::stat(pool.c_str(), &named) != 0 || ::stat(".", &here) != 0 ||
        named.st_dev != here.st_dev || named.st_ino != here.st_ino) {
        std::error_code failed;
        pool = std::filesystem::current_path(failed).string();
    }
    // The entries are listed before D is made below, otherwise every directory would look like a
    // pool already. Made::no from here on means that it was one.
    if (const std::vector<std::string> names = entries(); made == Made::no && !is_pool(names)) {
        made = names.empty() ? Made::empty : Made::among_other_files;
    }
    for (const char* folder : {"D", "D/HTML"}) {
        // The second look after a failed mkdir accepts a folder that another process made in
        // between. D comes first because D/HTML lies in it.
        if (!is_directory(folder) && ::mkdir(folder, 0777) != 0 && !is_directory(folder)) {
            errors << "tippspiel: Verzeichnis " << pool << '/' << folder
                   << " kann nicht angelegt werden\n";
            return 1;
        }
    }
    struct File {
        const char* name;
        const char* folder;
        const char* target;
    };
    // The season files must stay from index 2 on, as the closing message starts its list there.
    constexpr std::array<File, 4> files{{{"formate.css", "web", "D/HTML/formate.css"},
                                         {"butips.htm", "web", "D/HTML/butips.htm"},
                                         {"VINDEL01.toml", "seasons", "VINDEL01.toml"},
                                         {"marost01.toml", "seasons", "marost01.toml"}}};
    std::array<bool, files.size()> provided{};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const File& file = files[i];
        if (is_there(file.target)) {
            continue;
        }
        const std::optional<std::string> source =
            template_named(file.name, file.folder, templates_root);
        // A missing template or a failed copy is reported, but the remaining files are still tried
        // and the return value stays 0.
        if (!source) {
            errors << "tippspiel: Vorlage " << file.name << " nicht gefunden, " << file.target
                   << " fehlt\n";
        } else if (copy_into_place(*source, file.target)) {
            provided[i] = true;
        } else {
            errors << "tippspiel: " << file.target << " kann nicht angelegt werden\n";
        }
    }
    // A pool that was there before gets its missing files without an announcement.
    if (made == Made::no) {
        return 0;
    }
    said << "Neues Tippspiel in " << pool << " angelegt"
         << (made == Made::among_other_files ? ", zwischen den Dateien, die dort schon waren" : "")
         << "\nSaisondateien: ";
    for (std::size_t i = 2; i < files.size(); ++i) {
        said << (i > 2 ? ", " : "") << files[i].name
             << (provided[i] ? " (Beispielsaison)" : " (war schon da)");
    }
    said << "; für die eigene Saison bearbeiten (man tippspiel-saison)\n";
    return 0;
}

}  // namespace werkzeug
