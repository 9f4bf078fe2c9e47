/*
 * Routes key reads and screen updates to one installed backend, held as a plain pointer that is
 * not owned here.
 */
#include "terminal/console.h"

#include <stdexcept>

namespace platform {

namespace {
Backend* current_backend = nullptr;

Backend& backend() {
    if (current_backend == nullptr) {
        throw std::logic_error("no console backend installed");
    }
    return *current_backend;
}
}  // namespace

void install_backend(Backend* backend) { current_backend = backend; }

std::uint8_t read_char() {
    Backend& b = backend();
    // Draws only when the reader would have to wait, so queued keys cause no redraw.
    if (!b.key_available()) {
        b.present(screen());
    }
    return b.read_byte();
}

void show_screen() { backend().present(screen()); }

}  // namespace platform
