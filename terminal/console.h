#pragma once

#include <cstdint>
#include <string_view>

#include "terminal/screen_buffer.h"

// The text console as the programs reach it: the screen buffer, shown on the terminal (or a
// test's script) whenever the program waits for a key, and the keyboard in PC terms.
namespace platform {

// What stands behind the console: the real terminal or a test's scripted keys.
class Backend {
public:
    virtual ~Backend() = default;
    // Shows the screen buffer as it stands; called once before each wait for a key.
    virtual void present(const ScreenBuffer& buffer) = 0;
    // True when a key byte can be read without waiting.
    virtual bool key_available() = 0;
    // The next key byte: a character, or 0 followed by a scan code on the next call.
    virtual std::uint8_t read_byte() = 0;
};

void install_backend(Backend* backend);

// One byte of the keyboard; shows the screen first when it has to wait.
std::uint8_t read_char();
// Shows the screen now, for a message that must be seen while the program works.
void show_screen();

inline void clear_screen() { screen().clear(); }
inline void go_to(int column, int row) { screen().go_to(column, row); }
inline void write(std::string_view text) { screen().write(text); }
inline void write_line(std::string_view text = {}) { screen().write_line(text); }

}  // namespace platform
