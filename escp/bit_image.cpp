#include "escp/bit_image.h"

#include "escp/command_length.h"
#include "escp/sheet.h"

namespace escp {

BitImageDensity bit_image_density(std::uint8_t m) {
    double horizontal = 60;
    switch (m) {
        case 1:
        case 2:
        case 33:
            horizontal = 120;
            break;
        case 3:
            horizontal = 240;
            break;
        case 4:
            horizontal = 80;
            break;
        case 6:
        case 38:
            horizontal = 90;
            break;
        case 39:
        case 71:
            horizontal = 180;
            break;
        case 40:
        case 72:
        case 73:
            horizontal = 360;
            break;
        default:
            break;
    }
    const std::size_t bytes = bytes_per_column(m);
    return {horizontal, bytes == 1 ? 60.0 : bytes == 3 ? 180.0 : 360.0, bytes};
}

void append_bit_image(const BitImageDensity& density, std::string_view data, std::size_t columns,
                      double x, double y, const std::function<void(const Fill&)>& add) {
    const double dot_width = units_per_inch / density.horizontal;
    const double dot_height = units_per_inch / density.vertical;
    const std::size_t dots = density.bytes_per_column * 8;
    for (std::size_t column = 0; column < columns; ++column) {
        const std::string_view bytes =
            data.substr(column * density.bytes_per_column, density.bytes_per_column);
        std::size_t first = dots;  // start of the run of dots in progress
        for (std::size_t dot = 0; dot <= dots; ++dot) {
            const bool set = dot < dots &&
                             (static_cast<std::uint8_t>(bytes[dot / 8]) & (0x80 >> (dot % 8))) != 0;
            if (set && first == dots) {
                first = dot;
            } else if (!set && first != dots) {
                add({x + static_cast<double>(column) * dot_width,
                     y + static_cast<double>(first) * dot_height, dot_width,
                     static_cast<double>(dot - first) * dot_height, 1});
                first = dots;
            }
        }
    }
}

}  // namespace escp
