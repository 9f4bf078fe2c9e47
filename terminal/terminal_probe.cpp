#include "terminal/terminal_probe.h"

// term.h defines a macro for every capability name; it is kept to this file.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace platform {

bool terminal_can_hold_a_screen(int tty_fd) {
    // Asking the terminfo data base first, rather than letting newterm fail, leaves nothing of
    // ncurses behind when the answer is no.
    int status = 0;
    if (setupterm(nullptr, tty_fd, &status) != OK) {
        return false;
    }
    const char* addressing = tigetstr("cup");
    // tigetstr answers (char*)-1 for a name that is no string capability.
    const bool addressable =
        addressing != nullptr &&
        addressing != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
    del_curterm(cur_term);
    return addressable;
}

}  // namespace platform
