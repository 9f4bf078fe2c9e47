#include "modules/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>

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

Loaded open_path(const std::string& path) {
    // Every symbol bound now: a module that lacks one is refused here, not halfway through.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
        return {handle, {}};
    }
    const char* reason = ::dlerror();
    return {nullptr, reason != nullptr ? reason : path};
}

}  // namespace

Loaded open_own_module(const std::string& file) {
    const std::string directory = program_directory();
    if (directory.empty()) {
        return {nullptr, "/proc/self/exe: " + std::string(std::strerror(errno))};
    }
    const std::string beside = directory + file;
    const std::string installed = directory + "../lib/tippspiel/modules/" + file;
    for (const std::string& path : {beside, installed}) {
        if (::access(path.c_str(), F_OK) == 0) {
            return open_path(path);
        }
    }
    return {nullptr, "weder " + beside + " noch " + installed + " ist da"};
}

Loaded open_system_library(const std::string& soname) { return open_path(soname); }

void* symbol(void* handle, const char* name) { return ::dlsym(handle, name); }

}  // namespace platform
