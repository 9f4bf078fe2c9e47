/*
 * Turns the bytes a terminal sends into a queue of key codes, one byte at a time. feed runs a
 * state machine that starts and ends in the ground state: plain bytes go to the queue at once,
 * while Escape sequences and UTF-8 characters are gathered over several calls until their last
 * byte arrives. time_out settles what is still open when no further byte comes, and next_key takes
 * the keys out in the order they were typed.
 */
#include "platform/key_decoder.h"

#include <cstdlib>

#include "platform/cp437.h"

namespace platform {

namespace {
constexpr std::uint8_t escape = 0x1B;
constexpr std::size_t max_parameters = 32;
}  // namespace

// The caller must know that a key is waiting; an empty queue is not checked for here.
std::uint8_t KeyDecoder::next_key() {
    const std::uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
}

// A lone Escape looks like the start of a sequence until nothing follows it, so only here does it
// become a key of its own.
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
                // Parameters of the previous sequence are still stored and would mix with the new
                // ones.
                parameters_.clear();
                state_ = State::csi;
            } else if (byte == 'O') {
                state_ = State::ss3;
            } else {
                // Escape followed by another key (also a second Escape): both count as typed.
                keys_.push_back(escape);
                // The state is reset before ground runs, because ground may itself enter the
                // escape or UTF-8 state, which a later reset would undo.
                state_ = State::ground;
                ground(byte);
            }
            return;
        case State::csi:
            if (parameters_.empty() && byte == '[') {
                state_ = State::linux_function;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                // Parameter bytes beyond the limit are dropped, but the sequence goes on to its
                // final byte, so none of them turn up as typed keys.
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
            // Escape [ [ C gives f1 + 2. Other printable bytes end the sequence without a key.
            if (byte >= 'A' && byte <= 'E') {
                extended(static_cast<std::uint8_t>(scan::f1 + (byte - 'A')));
            } else if (byte < 0x20 || byte > 0x7E) {
                ground(byte);
            }
            return;
        case State::utf8:
            // Continuation bytes have the form 10xxxxxx. Any other byte breaks the character off
            // and is decoded afresh.
            if ((byte & 0xC0) != 0x80) {
                state_ = State::ground;
                ground(byte);
                return;
            }
            // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives
            // 0xE9. A character without a CP437 key is dropped.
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
        // The lead byte tells how many bytes follow, and the mask keeps its payload: 0x1F for one,
        // 0x0F for two, 0x07 for three.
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
    // Shifted arrows of some terminals use small letters without parameters.
    if (final_byte >= 'a' && final_byte <= 'd' && parameters_.empty()) {
        final_byte = static_cast<std::uint8_t>(final_byte - 'a' + 'A');
    }
    // Letters are decided without their parameters, so a modified arrow such as Escape [1;5A
    // counts as the plain one.
    switch (final_byte) {
        case 'A':
            extended(scan::up);
            return;
        case 'B':
            extended(scan::down);
            return;
        case 'C':
            extended(scan::right);
            return;
        case 'D':
            extended(scan::left);
            return;
        case 'H':
            extended(scan::home);
            return;
        case 'F':
            extended(scan::end);
            return;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            extended(static_cast<std::uint8_t>(scan::f1 + (final_byte - 'P')));
            return;
        case '~':
            break;
        default:
            return;
    }
    // atoi stops at the first character that is no digit, so "3;5" still means 3. Without
    // parameters it gives 0, which matches no key.
    const int number = std::atoi(parameters_.c_str());
    switch (number) {
        case 1:
        case 7:
            extended(scan::home);
            return;
        case 2:
            extended(scan::insert);
            return;
        case 3:
            extended(scan::del);
            return;
        case 4:
        case 8:
            extended(scan::end);
            return;
        case 5:
            extended(scan::page_up);
            return;
        case 6:
            extended(scan::page_down);
            return;
        default:
            break;
    }
    // The numbering skips 16: 15 gives f1 + 4, 17 gives f1 + 5 and 21 gives f1 + 9.
    if (number >= 11 && number <= 15) {
        extended(static_cast<std::uint8_t>(scan::f1 + (number - 11)));
    } else if (number >= 17 && number <= 21) {
        extended(static_cast<std::uint8_t>(scan::f1 + 5 + (number - 17)));
    }
}

// These sequences carry no parameters, so the one byte after Escape O decides alone; letters not
// handled give no key.
void KeyDecoder::finish_ss3(std::uint8_t final_byte) {
    switch (final_byte) {
        case 'A':
        case 'a':
            extended(scan::up);
            return;
        case 'B':
        case 'b':
            extended(scan::down);
            return;
        case 'C':
        case 'c':
            extended(scan::right);
            return;
        case 'D':
        case 'd':
            extended(scan::left);
            return;
        case 'H':
            extended(scan::home);
            return;
        case 'F':
            extended(scan::end);
            return;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            extended(static_cast<std::uint8_t>(scan::f1 + (final_byte - 'P')));
            return;
        case 'M':
            keys_.push_back(13);  // keypad Enter
            return;
        default:
            break;
    }
    // The numeric keypad in application mode.
    if (final_byte >= 'p' && final_byte <= 'y') {
        keys_.push_back(static_cast<std::uint8_t>('0' + (final_byte - 'p')));
    } else if (final_byte >= 'j' && final_byte <= 'o') {
        // The order of the string must match the letters from 'j' on: 'm' is three further and
        // gives '-'.
        static constexpr char keypad[] = "*+,-./";
        keys_.push_back(static_cast<std::uint8_t>(keypad[final_byte - 'j']));
    }
}

}  // namespace platform
