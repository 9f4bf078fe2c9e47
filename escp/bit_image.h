#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "page/page_model.h"

// The bit images of ESC "*", ESC "K", "L", "Y" and "Z": columns of dots, the top pin first.
namespace escp {

struct BitImageDensity {
    double horizontal = 60;  // dots per inch
    double vertical = 60;
    std::size_t bytes_per_column = 1;
};

// The density of ESC "*" m; the caller has checked that m is one (bytes_per_column).
BitImageDensity bit_image_density(std::uint8_t m);

// Each dot is a fill one dot pitch wide and high, so that neighbouring dots close up; the dots
// of a column that touch become one fill, and so do such runs repeated in neighbouring columns.
void append_bit_image(const BitImageDensity& density, std::string_view data, std::size_t columns,
                      double x, double y, const std::function<void(const Fill&)>& add);

}  // namespace escp
