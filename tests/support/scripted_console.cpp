/*
 * Installs the object as backend while it lives and hands out its scripted keys byte by byte.
 */
#include "support/scripted_console.h"

namespace testing_support {

ScriptedConsole::ScriptedConsole() {
    platform::screen().reset();
    platform::install_backend(this);
}

ScriptedConsole::~ScriptedConsole() { platform::install_backend(nullptr); }

std::uint8_t ScriptedConsole::read_byte() {
    if (script_.empty()) {
        throw ScriptExhausted();
    }
    const auto byte = static_cast<std::uint8_t>(script_.front());
    script_.pop_front();
    // A 0 starts an extended key; the byte after it is the scan code, even if 0, and clears the
    // flag.
    within_key_ = byte == 0 && !within_key_;
    return byte;
}

}  // namespace testing_support
