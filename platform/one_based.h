#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace platform {

// A fixed table numbered from 1, so that code indexes it as the pool's lists are numbered.
template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> items{};

    constexpr T& operator[](std::size_t i) {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }
    constexpr const T& operator[](std::size_t i) const {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }
    static constexpr std::size_t size() { return N; }
    constexpr T* begin() { return items.data(); }
    constexpr T* end() { return items.data() + N; }
    constexpr const T* begin() const { return items.data(); }
    constexpr const T* end() const { return items.data() + N; }
};

}  // namespace platform
