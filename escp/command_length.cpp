/*
 * Works out from the head of a command how many bytes it takes. Each rule makes sure that the
 * bytes it reads are there, returns 0 when the stream ends too early, and clears known for a
 * parameter value it has no meaning for. The naming functions build the text for warnings.
 */
#include "escp/command_length.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace escp {

namespace {

std::uint8_t at(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

std::size_t word_at(std::string_view bytes, std::size_t i) {
    return at(bytes, i) + 256u * at(bytes, i + 1);
}

}  // namespace

CommandLength counted(std::string_view bytes, std::size_t head, std::size_t per_unit) {
    if (bytes.size() < head) {
        return {0};
    }
    // The count ends the head: with head 5, per_unit 3 and count bytes 2 and 1 it is 258, which
    // makes 5 + 774 = 779 bytes.
    const std::size_t total = head + word_at(bytes, head - 2) * per_unit;
    return {bytes.size() >= total ? total : 0};
}

CommandLength until_nul(std::string_view bytes, std::size_t head, std::size_t most) {
    for (std::size_t i = head; i < head + most; ++i) {
        if (i >= bytes.size()) {
            return {0};
        }
        if (at(bytes, i) == 0) {
            return {i + 1};
        }
    }
    // A full list needs no NUL: the command ends right after its last value.
    return {head + most};
}

CommandLength user_characters(std::string_view bytes) {
    if (bytes.size() < 5) {
        return {0};
    }
    const int first = at(bytes, 3);
    const int last = at(bytes, 4);
    std::size_t i = 5;
    for (int c = first; c <= last; ++c) {
        if (bytes.size() < i + 3) {
            return {0};
        }
        // The width is the middle one of the three bytes, so a width of 10 adds 3 + 30. The sum
        // may pass the end of the stream; the next round or the final check catches that.
        i += 3 + 3u * at(bytes, i + 1);
    }
    return {bytes.size() >= i ? i : 0};
}

CommandLength raster(std::string_view bytes) {
    if (bytes.size() < 8) {
        return {0};
    }
    // A row is rounded up to whole bytes: 10 dots take (10 + 7) / 8 = 2.
    const std::size_t data = at(bytes, 5) * ((word_at(bytes, 6) + 7) / 8);
    const std::uint8_t compression = at(bytes, 2);
    if (compression == 0) {
        return {bytes.size() >= 8 + data ? 8 + data : 0};
    }
    if (compression != 1) {
        return {8, false};
    }
    std::size_t i = 8;
    std::size_t decoded = 0;
    while (decoded < data) {
        if (i >= bytes.size()) {
            return {0};
        }
        const std::uint8_t counter = at(bytes, i);
        // A counter below 128 is followed by counter + 1 bytes as they are, a higher one by a
        // single byte repeated 257 - counter times: 2 takes 4 bytes for 3, 254 takes 2 bytes for
        // 3.
        if (counter < 128) {
            decoded += counter + 1u;
            i += counter + 2u;
        } else {
            decoded += 257u - counter;
            i += 2;
        }
    }
    return {bytes.size() >= i ? i : 0};
}

std::string byte_name(std::uint8_t byte) {
    static const std::array<const char*, 33> control_names = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};
    if (byte <= 0x20) {
        return control_names[byte];
    }
    if (byte < 0x7F) {
        return std::string(1, static_cast<char>(byte));
    }
    static const char* hex = "0123456789ABCDEF";
    return std::string("0x") + hex[byte >> 4] + hex[byte & 0xF];
}

std::string command_name(std::string_view command) {
    std::string name = "ESC";
    for (std::size_t i = 1; i < command.size() && i < 3; ++i) {
        name += " " + byte_name(static_cast<std::uint8_t>(command[i]));
        if (command[1] != '(') {
            break;
        }
    }
    return name;
}

std::size_t bytes_per_column(unsigned char density) {
    switch (density) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
            return 1;
        case 32:
        case 33:
        case 38:
        case 39:
        case 40:
            return 3;
        case 71:
        case 72:
        case 73:
            return 6;
        default:
            return 0;
    }
}

CommandLength page_length_in_lines_or_inches(std::string_view bytes) {
    if (bytes.size() < 3) {
        return {0};
    }
    return bytes[2] == 0 ? fixed<4>(bytes) : fixed<3>(bytes);
}

CommandLength bit_image(std::string_view bytes) {
    if (bytes.size() < 5) {
        return {0};
    }
    const std::size_t per_column = bytes_per_column(at(bytes, 2));
    // Without a column size the count can't be turned into bytes, so only the head is skipped.
    if (per_column == 0) {
        return {5, false};
    }
    return counted(bytes, 5, per_column);
}

CommandLength nine_pin_image(std::string_view bytes) {
    CommandLength length = counted(bytes, 5, 2);
    if (length.bytes != 0) {
        length.known = at(bytes, 2) <= 1;
    }
    return length;
}

}  // namespace escp
