#include "terminal/key_decoder.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "text/cp437.h"

namespace platform {

namespace {
constexpr std::uint8_t escape = 0x1B;
constexpr std::size_t max_parameters = 32;

// The scan codes of the keys that end a CSI or SS3 sequence, indexed by the final byte; 0 for
// none.
constexpr std::array<std::uint8_t, 128> final_keys = [] {
    std::array<std::uint8_t, 128> keys{};
    keys['A'] = scan::up;
    keys['B'] = scan::down;
    keys['C'] = scan::right;
    keys['D'] = scan::left;
    keys['H'] = scan::home;
    keys['F'] = scan::end;
    for (std::size_t k = 0; k < 4; ++k) {
        keys['P' + k] = static_cast<std::uint8_t>(scan::f1 + k);
    }
    return keys;
}();

// The scan codes of CSI n ~, indexed by n; 0 for none. F-keys leave out 16, as the VT220 did.
constexpr std::array<std::uint8_t, 22> tilde_keys = [] {
    std::array<std::uint8_t, 22> keys{};
    keys[1] = keys[7] = scan::home;
    keys[2] = scan::insert;
    keys[3] = scan::del;
    keys[4] = keys[8] = scan::end;
    keys[5] = scan::page_up;
    keys[6] = scan::page_down;
    for (std::size_t k = 0; k < 5; ++k) {
        keys[11 + k] = static_cast<std::uint8_t>(scan::f1 + k);
        keys[17 + k] = static_cast<std::uint8_t>(scan::f1 + 5 + k);
    }
    return keys;
}();

// The arrows in small letters, as shifted arrows and keypad arrows come from some terminals.
constexpr std::uint8_t capital_arrow(std::uint8_t final_byte) {
    return final_byte >= 'a' && final_byte <= 'd'
               ? static_cast<std::uint8_t>(final_byte - 'a' + 'A')
               : final_byte;
}
}  // namespace

std::uint8_t KeyDecoder::next_key() {
    const std::uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::time_out() {
    if (state_ == State::escape) {
        keys_.push_back(escape);
    }
    // An unfinished sequence or character is dropped.
    state_ = State::ground;
}

void KeyDecoder::feed(std::uint8_t byte) {
    switch (state_) {
        case State::ground:
            ground(byte);
            return;
        case State::escape:
            if (byte == '[') {
                parameters_.clear();
                state_ = State::csi;
            } else if (byte == 'O') {
                state_ = State::ss3;
            } else {
                // Escape followed by another key (also a second Escape): both count as typed.
                keys_.push_back(escape);
                state_ = State::ground;
                ground(byte);
            }
            return;
        case State::csi:
            if (parameters_.empty() && byte == '[') {
                state_ = State::linux_function;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                if (parameters_.size() < max_parameters) {
                    parameters_.push_back(static_cast<char>(byte));
                }
            } else if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::ground;
                finish_csi(byte);
            } else {
                // Not part of any sequence: the sequence is broken off, the byte counts.
                state_ = State::ground;
                ground(byte);
            }
            return;
        case State::ss3:
            state_ = State::ground;
            if (byte >= 0x40 && byte <= 0x7E) {
                finish_ss3(byte);
            } else {
                ground(byte);
            }
            return;
        case State::linux_function:
            state_ = State::ground;
            if (byte >= 'A' && byte <= 'E') {
                extended(static_cast<std::uint8_t>(scan::f1 + (byte - 'A')));
            } else if (byte < 0x20 || byte > 0x7E) {
                ground(byte);
            }
            return;
        case State::utf8:
            if ((byte & 0xC0) != 0x80) {
                state_ = State::ground;
                ground(byte);
                return;
            }
            code_point_ = (code_point_ << 6) | (byte & 0x3F);
            if (--continuation_bytes_ == 0) {
                state_ = State::ground;
                if (const auto cp437 = unicode_to_cp437(code_point_)) {
                    keys_.push_back(*cp437);
                }
            }
            return;
    }
}

void KeyDecoder::ground(std::uint8_t byte) {
    if (byte == escape) {
        state_ = State::escape;
    } else if (byte == 0x7F || byte == 0x08) {
        keys_.push_back(8);
    } else if (byte == '\r' || byte == '\n') {
        keys_.push_back(13);
    } else if (byte == 0) {
        // Ctrl-Space: a 0 of its own would read as the start of an extended key.
    } else if (byte < 0x80) {
        keys_.push_back(byte);
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        continuation_bytes_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        code_point_ = byte & (0x3F >> continuation_bytes_);
        state_ = State::utf8;
    }
    // Other bytes above 127 start no UTF-8 character and are dropped.
}

void KeyDecoder::finish_csi(std::uint8_t final_byte) {
    // Replies and private sequences (marked by < = > ?) are no keys.
    if (!parameters_.empty() && parameters_[0] >= '<' && parameters_[0] <= '?') {
        return;
    }
    if (final_byte == '~') {
        // strtol rather than atoi: a parameter too long for an int is just no key.
        const long number = std::strtol(parameters_.c_str(), nullptr, 10);
        if (number >= 0 && static_cast<std::size_t>(number) < tilde_keys.size()) {
            key_by_scan(tilde_keys[static_cast<std::size_t>(number)]);
        }
        return;
    }
    // Shifted arrows of some terminals use small letters without parameters.
    if (parameters_.empty()) {
        final_byte = capital_arrow(final_byte);
    }
    key_by_scan(final_keys[final_byte]);
}

void KeyDecoder::finish_ss3(std::uint8_t final_byte) {
    if (final_byte == 'M') {
        keys_.push_back(13);  // keypad Enter
    } else if (final_byte >= 'p' && final_byte <= 'y') {
        // The numeric keypad in application mode.
        keys_.push_back(static_cast<std::uint8_t>('0' + (final_byte - 'p')));
    } else if (final_byte >= 'j' && final_byte <= 'o') {
        static constexpr char keypad[] = "*+,-./";
        keys_.push_back(static_cast<std::uint8_t>(keypad[final_byte - 'j']));
    } else {
        key_by_scan(final_keys[capital_arrow(final_byte)]);
    }
}

void KeyDecoder::key_by_scan(std::uint8_t scan) {
    if (scan != 0) {
        extended(scan);
    }
}

}  // namespace platform
