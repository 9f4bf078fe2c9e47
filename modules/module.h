#pragma once

#include <string>

// Parts of the programs that need large libraries (Unicode tables, SQLite) are loaded the first
// time they are needed, so that a start that needs none of them loads none of them.
namespace platform {

// A shared object that was opened, or the reason it could not be.
struct Loaded {
    void* handle = nullptr;
    // Why handle is null, for a message: the dynamic linker's reason, or which files are missing.
    std::string error;
};

// Opens one of the programs' own modules (file, such as "tippspiel-unicode.so"): beside the
// running program when it runs in the build directory, else in lib/tippspiel/modules/ of the
// prefix it is installed under (beside its bin/, or below it for a program in lib/tippspiel/),
// and only when the module and every directory on its way are root's or the user's and nobody
// else may change them; otherwise the reason says where it was found and why it is not used.
// Never unloaded.
Loaded open_own_module(const std::string& file);

// Opens a system library by its soname (such as "libsqlite3.so.0") the way the dynamic linker
// would find it at start-up. Never unloaded.
Loaded open_system_library(const std::string& soname);

// The address of symbol in an opened object, null when it has none.
void* symbol(void* handle, const char* name);

}  // namespace platform
