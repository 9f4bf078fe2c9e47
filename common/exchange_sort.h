#pragma once

#include <cstdint>
#include <utility>

#include "runtime/one_based.h"

namespace common {

// The one ordering procedure of both programs. It is not stable: an exchange can move an item
// behind others equal to it, and that exact order of equal items is part of the pool's rules
// (it decides the order of tied tippers everywhere).
template <std::size_t N, typename Beats>
void exchange_sort(platform::OneBased<std::uint8_t, N>& order, Beats beats) {
    const std::size_t n = order.size();
    for (std::size_t i = 1; i <= n; ++i) {
        order[i] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = i + 1; j <= n; ++j) {
            if (beats(order[j], order[i])) {
                std::swap(order[i], order[j]);
            }
        }
    }
}

// The place shown on each line of a list of tippers in standings order: a tipper's position
// where his points differ from those of the line above (-1 stands above the first line), and
// 0 where the line shows no place.
template <std::size_t N, typename Points>
platform::OneBased<int> place_numbers(const platform::OneBased<std::uint8_t, N>& order,
                                      const platform::OneBased<Points, N>& points) {
    platform::OneBased<int> places("places", order.size());
    long long previous = -1;
    for (std::size_t i = 1; i <= order.size(); ++i) {
        const long long current = points[order[i]];
        places[i] = current != previous ? static_cast<int>(i) : 0;
        previous = current;
    }
    return places;
}

}  // namespace common
