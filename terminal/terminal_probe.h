#pragma once

namespace platform {

// Whether the terminal named by TERM is known and can place the cursor: without cursor
// addressing the screens would run together into one line, and typing would go in unseen.
bool terminal_can_hold_a_screen(int tty_fd);

}  // namespace platform
