/*
 * Writes files so that their final name never shows half-written content: the bytes go into a
 * temporary file in the same directory, are flushed to disk, and the file is then renamed.
 * replace_file overwrites an existing target, while write_new_pdf looks for a free name. Failures
 * are thrown as WriteError with the name of the target, not the temporary one, and the temporary
 * file is unlinked first.
 */
#include "escp2pdf/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "escp2pdf/messages.h"

namespace escp2pdf {

namespace {

// "a.pdf" gives ".", "/a.pdf" gives "/" and "out/a.pdf" gives "out".
std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A written and flushed temporary file beside path, hidden by its leading dot; its name.
std::string write_temporary(const std::string& path, std::string_view bytes) {
    // It must lie in the target's directory, since rename does not work across file systems. For
    // "out/a.pdf" and process 42 the first try is "out/.a.pdf.42.tmp", the next
    // "out/.a.pdf.42-1.tmp".
    const std::string stem =
        directory_of(path) + "/." + name_of(path) + "." + std::to_string(::getpid());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name that exists, which only leads to the next number; other errors end
        // the search.
        if (fd < 0 && errno != EEXIST) {
            throw WriteError(path, errno);
        }
    }
    try {
        write_all(fd, bytes, path);
        // Flushed before the rename, so that after a crash the final name does not point to
        // missing data.
        if (::fsync(fd) != 0) {
            throw WriteError(path, errno);
        }
        const int closed = ::close(fd);
        // Cleared before the result is checked, so the handler below does not close the descriptor
        // a second time.
        fd = -1;
        if (closed != 0) {
            throw WriteError(path, errno);
        }
    } catch (...) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        throw;
    }
    return temporary;
}

// Makes the rename itself durable.
void sync_directory(const std::string& path) {
    const int directory = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened is passed over: the file is already in place under its
    // name.
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

}  // namespace

WriteError::WriteError(const std::string& path, int errno_value)
    : std::runtime_error(path + ": " + describe_error(errno_value)),
      path_(path),
      errno_value_(errno_value) {}

void write_all(int fd, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw WriteError(name, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void replace_file(const std::string& path, std::string_view bytes) {
    const std::string temporary = write_temporary(path, bytes);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Kept aside because unlink may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        throw WriteError(path, error);
    }
    sync_directory(path);
}

std::string write_new_pdf(const std::string& directory, const std::string& stem,
                          std::string_view bytes) {
    const std::string first = directory + "/" + stem + ".pdf";
    const std::string temporary = write_temporary(first, bytes);
    // The bytes are written once and only the rename is repeated: "stem.pdf" first, then
    // "stem-2.pdf", "stem-3.pdf" and so on while the name is taken.
    for (int number = 1;; ++number) {
        std::string path = first;
        if (number > 1) {
            path = directory;
            path.append("/").append(stem).append("-").append(std::to_string(number)).append(".pdf");
        }
        // Renamed only where no file is: a name taken since the check is never replaced.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) ==
            0) {
            sync_directory(path);
            return path;
        }
        if (errno != EEXIST) {
            const int error = errno;
            ::unlink(temporary.c_str());
            throw WriteError(path, error);
        }
    }
}

}  // namespace escp2pdf
