#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <vector>

namespace platform {

// The length of a table that is as long as a list of the season, known only once the season is
// read.
inline constexpr std::size_t season_length = static_cast<std::size_t>(-1);

// A table numbered from 1, so that code indexes it as the pool's lists are numbered: of fixed
// length N, or as long as a list of the season.
template <typename T, std::size_t N = season_length>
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

template <typename T>
struct OneBased<T, season_length> {
    std::vector<T> items;

    OneBased() = default;
    explicit OneBased(std::size_t length, const T& value = T{}) : items(length, value) {}

    // Entries that remain keep their values; new ones start empty.
    void resize(std::size_t length) { items.resize(length); }

    T& operator[](std::size_t i) {
        assert(i >= 1 && i <= items.size());
        return items[i - 1];
    }
    const T& operator[](std::size_t i) const {
        assert(i >= 1 && i <= items.size());
        return items[i - 1];
    }
    std::size_t size() const { return items.size(); }
    T* begin() { return items.data(); }
    T* end() { return items.data() + items.size(); }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + items.size(); }
};

}  // namespace platform
