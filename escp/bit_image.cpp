#include "escp/bit_image.h"

#include <utility>
#include <vector>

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
    // Runs of touching dots down a column, [first, end); a run that the next column repeats
    // grows to the right, so that a bar or block of dots is one fill.
    struct Run {
        std::size_t first;
        std::size_t end;
        std::size_t from_column;
    };
    std::vector<Run> open;
    std::vector<Run> next;
    const auto close = [&](const Run& run, std::size_t column) {
        add({x + static_cast<double>(run.from_column) * dot_width,
             y + static_cast<double>(run.first) * dot_height,
             static_cast<double>(column - run.from_column) * dot_width,
             static_cast<double>(run.end - run.first) * dot_height, 1});
    };
    for (std::size_t column = 0; column <= columns; ++column) {
        next.clear();
        if (column < columns) {
            const std::string_view bytes =
                data.substr(column * density.bytes_per_column, density.bytes_per_column);
            std::size_t first = dots;  // start of the run in progress
            for (std::size_t dot = 0; dot <= dots; ++dot) {
                const bool set = dot < dots && (static_cast<std::uint8_t>(bytes[dot / 8]) &
                                                (0x80 >> (dot % 8))) != 0;
                if (set && first == dots) {
                    first = dot;
                } else if (!set && first != dots) {
                    next.push_back({first, dot, column});
                    first = dots;
                }
            }
        }
        // Both lists run from the top pin down: a run of the last column either goes on in this
        // one or ends here.
        std::size_t n = 0;
        for (const Run& run : open) {
            while (n < next.size() && next[n].first < run.first) {
                ++n;
            }
            if (n < next.size() && next[n].first == run.first && next[n].end == run.end) {
                next[n].from_column = run.from_column;
            } else {
                close(run, column);
            }
        }
        std::swap(open, next);
    }
}

}  // namespace escp
