#include "files/links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "files/descriptor.h"
#include "runtime/run_time_error.h"

namespace platform {

namespace {

// Symbolic links followed before a chain of them counts as a loop, as the kernel does.
constexpr int longest_link_chain = 40;

std::string joined(const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return name;
    }
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The parts of a path still to walk, the next one last.
void push_parts(std::vector<std::string>& rest, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
}

// The directory above a path that holds no link, so that ".." can be taken by its name.
std::string parent_of(const std::string& directory) {
    if (directory == "/") {
        return directory;
    }
    if (directory.empty() || directory == ".." ||
        (directory.size() >= 3 && directory.compare(directory.size() - 3, 3, "/..") == 0)) {
        return joined(directory, "..");
    }
    const auto slash = directory.rfind('/');
    return slash == std::string::npos ? "" : slash == 0 ? "/" : directory.substr(0, slash);
}

// The rule of fs.protected_symlinks, applied in every directory and not only in sticky ones
// that anyone may write: the link is the user's own, or the directory holding it and the link
// have the same owner.
bool may_follow(const struct stat& link, const std::string& directory) {
    if (link.st_uid == ::geteuid()) {
        return true;
    }
    struct stat holder {};
    return ::stat(directory.empty() ? "." : directory.c_str(), &holder) == 0 &&
           holder.st_uid == link.st_uid;
}

}  // namespace

LinkTarget follow_links(const std::string& path) {
    std::vector<std::string> rest;
    push_parts(rest, path);
    // What has been walked, every part of it a plain entry.
    std::string walked = !path.empty() && path.front() == '/' ? "/" : "";
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.back();
        rest.pop_back();
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            walked = parent_of(walked);
            continue;
        }
        const std::string entry = joined(walked, part);
        struct stat status {};
        if (::lstat(entry.c_str(), &status) != 0) {
            // Missing or out of reach: the open that follows says which.
            std::string target = entry;
            for (auto next = rest.rbegin(); next != rest.rend(); ++next) {
                target = joined(target, *next);
            }
            return {target};
        }
        if (!S_ISLNK(status.st_mode)) {
            walked = entry;
            if (rest.empty()) {
                return {entry, true, status.st_dev, status.st_ino};
            }
            continue;
        }
        if (++links > longest_link_chain || !may_follow(status, walked)) {
            fail(error_number::access_denied, path);
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(entry.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link) {
            fail(error_number::access_denied, path);
        }
        const std::string target(link, static_cast<std::size_t>(length));
        if (target.front() == '/') {
            walked = "/";
        }
        push_parts(rest, target);
    }
    // The path ends at a directory ("", ".", "/" or "..").
    const std::string directory = walked.empty() ? "." : walked;
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0) {
        return {directory};
    }
    return {directory, true, status.st_dev, status.st_ino};
}

int open_followed(const std::string& path, int flags) {
    const LinkTarget target = follow_links(path);
    Descriptor fd(::open(target.path.c_str(), flags | O_NOFOLLOW, 0666));
    if (!fd.open()) {
        if (errno == ELOOP) {
            fail(error_number::access_denied, path);
        }
        return -1;
    }
    struct stat status {};
    if (target.exists && (::fstat(fd.get(), &status) != 0 || status.st_dev != target.device ||
                          status.st_ino != target.inode)) {
        fail(error_number::access_denied, path);
    }
    return fd.release();
}

}  // namespace platform
