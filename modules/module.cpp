#include "modules/module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "files/descriptor.h"
#include "files/trust.h"

namespace platform {

namespace {

// The directory of the running program, with its final slash; none when /proc is not mounted.
std::string program_directory() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {};
    }
    const std::string program(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

// Whether the program runs from the directory it was built in, where its module lies beside it.
// A copy elsewhere (into a pool, say) looks only where the package puts the module.
bool in_build_directory(const std::string& directory) {
    struct stat running {};
    struct stat built {};
    return ::stat(directory.c_str(), &running) == 0 &&
           ::stat(TIPPSPIEL_BUILD_DIRECTORY, &built) == 0 && running.st_dev == built.st_dev &&
           running.st_ino == built.st_ino;
}

// An entry trusted with code that runs as this user belongs to root or to him and is writable by
// nobody else. A directory others may write to is fine only with the sticky bit (as /tmp): they
// can then neither remove nor rename what is not theirs, and what they put there themselves is
// refused for its owner.
std::string distrust(const struct stat& status, const std::string& path, bool directory) {
    return platform::distrust(
               status, path,
               {directory ? EntryKind::directory : EntryKind::regular_file, true, true})
        .message;
}

// Opens path for loading through descriptors from the root down, so that what is checked is
// what is loaded: every directory on the way and the file itself trusted (see distrust). -1 with
// the reason in why otherwise.
int open_trusted(const std::string& path, std::string& why) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        why = path + ": " + std::strerror(errno);
        return -1;
    }
    const std::string real = resolved;
    std::vector<std::string> parts;
    for (std::size_t start = 1; start < real.size();) {
        const std::size_t slash = real.find('/', start);
        const std::size_t end = slash == std::string::npos ? real.size() : slash;
        parts.push_back(real.substr(start, end - start));
        start = end + 1;
    }
    auto directory = std::make_unique<Descriptor>(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string walked = "/";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        struct stat status {};
        if (directory->get() < 0 || ::fstat(directory->get(), &status) != 0) {
            why = walked + ": " + std::strerror(errno);
            return -1;
        }
        if (std::string distrusted = distrust(status, walked, true); !distrusted.empty()) {
            why = std::move(distrusted);
            return -1;
        }
        const bool last = i + 1 == parts.size();
        // No link is followed any more: one put on the way since the path was resolved fails.
        const int next = ::openat(
            directory->get(), parts[i].c_str(),
            (last ? O_RDONLY : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (walked != "/") {
            walked += '/';
        }
        walked += parts[i];
        if (next < 0) {
            why = walked + ": " + std::strerror(errno);
            return -1;
        }
        if (last) {
            Descriptor module(next);
            if (::fstat(module.get(), &status) != 0) {
                why = walked + ": " + std::strerror(errno);
                return -1;
            }
            if (std::string distrusted = distrust(status, walked, false); !distrusted.empty()) {
                why = std::move(distrusted);
                return -1;
            }
            return module.release();
        }
        directory = std::make_unique<Descriptor>(next);
    }
    why = real + " ist keine gewöhnliche Datei";
    return -1;
}

Loaded open_path(const std::string& path) {
    // Every symbol bound now: a module that lacks one is refused here, not halfway through.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
        return {handle, {}};
    }
    const char* reason = ::dlerror();
    return {nullptr, reason != nullptr ? reason : path};
}

// Loads the module at path only when it and its way are trusted; it is loaded through the
// descriptor that was checked, never by its name again.
Loaded open_checked(const std::string& path) {
    std::string why;
    const Descriptor file(open_trusted(path, why));
    if (file.get() < 0) {
        return {nullptr, "gefunden als " + path + ", nicht geladen: " + why};
    }
    return open_path("/proc/self/fd/" + std::to_string(file.get()));
}

}  // namespace

Loaded open_own_module(const std::string& file) {
    const std::string directory = program_directory();
    if (directory.empty()) {
        return {nullptr, "/proc/self/exe: " + std::string(std::strerror(errno))};
    }
    // Under the prefix: a program in its bin/ (the two programs), or in lib/tippspiel/ (the tool).
    constexpr std::string_view own_lib = "/lib/tippspiel/";
    const std::string installed =
        directory + (directory.ends_with(own_lib) ? "modules/" : "../lib/tippspiel/modules/") +
        file;
    std::vector<std::string> places;
    if (in_build_directory(directory)) {
        places.push_back(directory + file);
    }
    places.push_back(installed);
    for (const std::string& path : places) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 || errno != ENOENT) {
            return open_checked(path);
        }
    }
    return {nullptr, places.size() == 1
                         ? installed + " ist nicht da"
                         : "weder " + places.front() + " noch " + installed + " ist da"};
}

Loaded open_system_library(const std::string& soname) { return open_path(soname); }

void* symbol(void* handle, const char* name) { return ::dlsym(handle, name); }

}  // namespace platform
