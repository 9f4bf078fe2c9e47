#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "terminal/screen_buffer.h"

namespace testing_support {

// The console for tests: the real screen buffer, with keys from a script, typed one at a time
// as a person would, each after the screen was shown. Every wait for a key keeps a copy of the
// screen as it was shown. A script that runs out of keys ends the test with an exception
// instead of waiting.
class ScriptedConsole final : public platform::Backend {
public:
    struct ScriptExhausted : std::runtime_error {
        ScriptExhausted() : std::runtime_error("the key script ran out of keys") {}
    };

    ScriptedConsole();
    ~ScriptedConsole() override;
    ScriptedConsole(const ScriptedConsole&) = delete;
    ScriptedConsole& operator=(const ScriptedConsole&) = delete;

    // Appends keys in PC terms: characters, or 0 followed by a scan code (see keys below).
    void type(std::string_view pc_bytes) {
        script_.insert(script_.end(), pc_bytes.begin(), pc_bytes.end());
    }
    std::size_t keys_left() const { return script_.size(); }

    // The screen as shown at each wait for a key, oldest first.
    const std::vector<platform::ScreenBuffer>& frames() const { return frames_; }

    void present(const platform::ScreenBuffer& buffer) override { frames_.push_back(buffer); }
    // Only the scan code of an extended key is there without waiting.
    bool key_available() override { return within_key_ && !script_.empty(); }
    std::uint8_t read_byte() override;

private:
    std::deque<char> script_;
    bool within_key_ = false;
    std::vector<platform::ScreenBuffer> frames_;
};

// PC key bytes for scripts.
namespace keys {
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string backspace = "\b";
inline const std::string home{'\0', 71};
inline const std::string up{'\0', 72};
inline const std::string page_up{'\0', 73};
inline const std::string left{'\0', 75};
inline const std::string right{'\0', 77};
inline const std::string end{'\0', 79};
inline const std::string down{'\0', 80};
inline const std::string page_down{'\0', 81};
inline const std::string insert{'\0', 82};
inline const std::string del{'\0', 83};
}  // namespace keys

// A PC text attribute.
constexpr std::uint8_t attribute(int foreground, int background, bool blink = false) {
    return platform::make_attribute(foreground, background, blink);
}

}  // namespace testing_support
