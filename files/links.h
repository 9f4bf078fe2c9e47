#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// Where a path leads after its symbolic links, every link met on the way checked: in the path
// itself, in a chain of links and in the directories their targets name. A link is followed only
// when it belongs to the user who runs the program or to the owner of the directory it stands in,
// wherever that directory is; so a link that another user planted in a directory others may write
// to (a shared pool, a shared page folder) leads nowhere, while the organiser's own links (a data
// file kept elsewhere, a page folder on a share) and those of the system are followed.
struct LinkTarget {
    std::string path;     // no link on its way; the part beyond what exists is appended as given
    bool exists = false;  // whether there is an entry at path (then device and inode are its own)
    dev_t device = 0;
    ino_t inode = 0;
};

// Run-time error 5 naming path for a link that may not be followed, and for a chain of more links
// than the kernel follows.
LinkTarget follow_links(const std::string& path);

// Opens the file a path leads to (see follow_links) with open(2)'s flags, following no further
// link: a link put in its place since, or another file, is run-time error 5 naming path. -1 with
// errno set when open(2) fails (ENOENT when there is no such file).
int open_followed(const std::string& path, int flags);

}  // namespace platform
