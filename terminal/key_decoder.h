#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace platform {

// Turns what a terminal sends into the bytes a PC keyboard gives: a character (CP437), or 0
// followed by a scan code. Escape sequences of keys the PC does not have, and characters
// without a CP437 form, are consumed whole and dropped, so no input can derail the reader.
class KeyDecoder {
public:
    void feed(std::uint8_t byte);
    // The escape delay has passed without a further byte: a lone Escape is the Escape key.
    void time_out();
    // A sequence has begun and waits for more bytes (or for the escape delay).
    bool pending() const { return state_ != State::ground; }

    bool has_key() const { return !keys_.empty(); }
    std::uint8_t next_key();

private:
    enum class State { ground, escape, csi, ss3, linux_function, utf8 };

    void ground(std::uint8_t byte);
    void finish_csi(std::uint8_t final_byte);
    void finish_ss3(std::uint8_t final_byte);
    // The extended key of a scan code from the tables; nothing for 0.
    void key_by_scan(std::uint8_t scan);
    void extended(std::uint8_t scan) {
        keys_.push_back(0);
        keys_.push_back(scan);
    }

    State state_ = State::ground;
    std::string parameters_;
    char32_t code_point_ = 0;
    int continuation_bytes_ = 0;
    std::deque<std::uint8_t> keys_;
};

// Scan codes of the PC keyboard.
namespace scan {
inline constexpr std::uint8_t f1 = 59;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t page_up = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t page_down = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
}  // namespace scan

}  // namespace platform
