/*
 * Checks how a key decoder turns the bytes a terminal sends into PC keys, where an extended key
 * comes out as two values, 0 and then a scan code. The table cases go through decode(), which
 * feeds a whole string, times out once and collects the keys. The other tests also look at the
 * state between bytes, at unfinished sequences and at a long pseudo-random byte stream. The
 * timeout matters because an Escape byte can be a key of its own or the start of a sequence.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::KeyDecoder;

// Keys are collected only after the whole string and the optional timeout, so a case sees the
// final result and not when each key became ready. Without the timeout a lone "\x1b" would stay
// pending and yield nothing.
std::vector<int> decode(const std::string& sent, bool then_time_out = true) {
    KeyDecoder decoder;
    for (const char c : sent) {
        // char may be signed; the cast turns the UTF-8 lead byte "\xc3" into 195 and not into a
        // negative number.
        decoder.feed(static_cast<std::uint8_t>(c));
    }
    if (then_time_out) {
        decoder.time_out();
    }
    std::vector<int> keys;
    while (decoder.has_key()) {
        keys.push_back(decoder.next_key());
    }
    return keys;
}

struct Sequence {
    const char* what;
    std::string sent;
    std::vector<int> keys;
};

class TerminalSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(TerminalSequences, BecomePcKeys) {
    EXPECT_EQ(decode(GetParam().sent), GetParam().keys) << GetParam().what;
}

// Expected values are single next_key() results, so Up is the pair {0, 72} while Enter is just
// {13}. Characters beyond ASCII are expected as CP437 codes: the two bytes c3 a4 become the one
// key 132. The NUL case passes its length 3, since a string built from the bare literal would end
// at the NUL and never send the 'b'.
INSTANTIATE_TEST_SUITE_P(
    KeyDecoder, TerminalSequences,
    ::testing::Values(
        Sequence{"letter", "a", {'a'}}, Sequence{"Enter as CR", "\r", {13}},
        Sequence{"Enter as LF", "\n", {13}}, Sequence{"Backspace as DEL", "\x7f", {8}},
        Sequence{"Backspace as BS", "\b", {8}}, Sequence{"Tab", "\t", {9}},
        Sequence{"lone Escape after the delay", "\x1b", {27}},
        Sequence{"Up, normal cursor mode", "\x1b[A", {0, 72}},
        Sequence{"Down, application cursor mode", "\x1bOB", {0, 80}},
        Sequence{"Right with Ctrl modifier", "\x1b[1;5C", {0, 77}},
        Sequence{"Left", "\x1b[D", {0, 75}}, Sequence{"Home, xterm", "\x1b[H", {0, 71}},
        Sequence{"Home, vt220", "\x1b[1~", {0, 71}}, Sequence{"Home, rxvt", "\x1b[7~", {0, 71}},
        Sequence{"End, application mode", "\x1bOF", {0, 79}},
        Sequence{"End, vt220", "\x1b[4~", {0, 79}}, Sequence{"Insert", "\x1b[2~", {0, 82}},
        Sequence{"Delete", "\x1b[3~", {0, 83}}, Sequence{"Page Up", "\x1b[5~", {0, 73}},
        Sequence{"Page Down", "\x1b[6~", {0, 81}}, Sequence{"F1, xterm", "\x1bOP", {0, 59}},
        Sequence{"F1, linux console", "\x1b[[A", {0, 59}}, Sequence{"F5", "\x1b[15~", {0, 63}},
        Sequence{"F6", "\x1b[17~", {0, 64}}, Sequence{"F10", "\x1b[21~", {0, 68}},
        Sequence{"keypad Enter", "\x1bOM", {13}}, Sequence{"umlaut a as UTF-8", "\xc3\xa4", {132}},
        Sequence{"capital U umlaut", "\xc3\x9c", {154}}, Sequence{"sharp s", "\xc3\x9f", {225}},
        Sequence{"character without a CP437 form is dropped", "x\xe2\x82\xacy", {'x', 'y'}},
        Sequence{"emoji is dropped", "\xf0\x9f\x98\x80z", {'z'}},
        Sequence{"stray continuation byte is dropped", "\x80q", {'q'}},
        Sequence{"broken UTF-8 keeps the next key", "\xc3q", {'q'}},
        Sequence{"unknown CSI sequence is consumed whole", "\x1b[200~ok", {'o', 'k'}},
        Sequence{"private reply sequence is consumed", "\x1b[?1;2cz", {'z'}},
        Sequence{"shifted arrow, small letter form", "\x1b[a", {0, 72}},
        Sequence{"Escape followed by a letter: both", "\x1bx", {27, 'x'}},
        Sequence{"two Escapes", "\x1b\x1b", {27, 27}},
        Sequence{"NUL is dropped, never a half extended key", std::string("a\0b", 3), {'a', 'b'}},
        Sequence{"paste of text and line ends", "ab\r\ncd", {'a', 'b', 13, 13, 'c', 'd'}}));

TEST(KeyDecoder, ASequenceWaitsForItsRestBeforeTheDelay) {
    KeyDecoder decoder;
    decoder.feed(0x1b);
    EXPECT_TRUE(decoder.pending());
    EXPECT_FALSE(decoder.has_key());
    decoder.feed('[');
    decoder.feed('B');
    // The final byte 'B' completes the sequence by itself, so the keys are ready here without a
    // call of time_out().
    EXPECT_FALSE(decoder.pending());
    ASSERT_TRUE(decoder.has_key());
    EXPECT_EQ(decoder.next_key(), 0);
    EXPECT_EQ(decoder.next_key(), 80);
}

TEST(KeyDecoder, AnUnfinishedSequenceIsDroppedAtTheDelay) {
    EXPECT_EQ(decode("\x1b[1;"), std::vector<int>{});
    EXPECT_EQ(decode("\x1b[1;x"), std::vector<int>{});  // 'x' ends the unknown sequence
}

TEST(KeyDecoder, AnyByteStreamYieldsOnlyWholeKeys) {
    // Every 0 is followed by a scan code, whatever garbage arrives.
    KeyDecoder decoder;
    std::uint32_t state = 12345;
    std::vector<int> keys;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, and the fixed start value makes
        // every run feed the same bytes. Bits 16 to 23 are used because the lowest bits of such a
        // generator repeat after very few steps.
        state = state * 1103515245u + 12345u;
        decoder.feed(static_cast<std::uint8_t>(state >> 16));
        // Timeouts at i = 0, 97, 194 and so on cut into sequences at varying points.
        if (i % 97 == 0) {
            decoder.time_out();
        }
        while (decoder.has_key()) {
            keys.push_back(decoder.next_key());
        }
    }
    decoder.time_out();
    while (decoder.has_key()) {
        keys.push_back(decoder.next_key());
    }
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(keys.empty());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == 0) {
            // This has to stop the test, since the next lines read keys[i + 1].
            ASSERT_LT(i + 1, keys.size());
            EXPECT_TRUE((keys[i + 1] >= 59 && keys[i + 1] <= 68) ||
                        (keys[i + 1] >= 71 && keys[i + 1] <= 83))
                << keys[i + 1];
            // Steps over the scan code, so that the loop looks at the start of a key again.
            ++i;
        }
    }
}

}  // namespace
