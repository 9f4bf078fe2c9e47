// Terminal bytes into the key decoder: whatever arrives, only whole PC keys come out, a 0 always
// followed by the scan code of a key the programs know, and nothing is left pending once the
// escape delay has passed.

#include "terminal/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool known_scan(std::uint8_t scan) {
    return (scan >= platform::scan::f1 && scan < platform::scan::f1 + 10) ||
           (scan >= platform::scan::home && scan <= platform::scan::del);
}

// Takes the keys decoded so far and checks them; counts them into keys.
void take_keys(platform::KeyDecoder& decoder, std::size_t& keys) {
    while (decoder.has_key()) {
        const std::uint8_t key = decoder.next_key();
        ++keys;
        if (key == 0) {
            if (!decoder.has_key() || !known_scan(decoder.next_key())) {
                std::abort();
            }
            ++keys;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::KeyDecoder decoder;
    std::size_t keys = 0;
    for (std::size_t i = 0; i < size; ++i) {
        decoder.feed(data[i]);
        take_keys(decoder, keys);
    }
    decoder.time_out();
    take_keys(decoder, keys);
    // A key takes at least one byte, an extended key at least two.
    if (decoder.pending() || keys > size) {
        std::abort();
    }
    return 0;
}
