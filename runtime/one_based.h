#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace platform {

// The length of a table that is as long as a list of the season, known only once the season is
// read.
inline constexpr std::size_t season_length = static_cast<std::size_t>(-1);

// An index outside a table ends the program: run-time error 255 naming the table. Out of line
// and cold, so that the check costs the indexing one compare and a branch never taken.
[[noreturn, gnu::cold, gnu::noinline]] void index_outside_table(const char* table,
                                                                std::size_t index);

// The name of a table of fixed length, given as a template argument: such a table holds nothing
// but its entries (the colour slots are the colour file's block of bytes).
template <std::size_t L>
struct TableName {
    char text[L]{};
    consteval TableName(const char (&name)[L]) { std::copy_n(name, L, text); }
};

// A table numbered from 1, so that code indexes it as the pool's lists are numbered: of fixed
// length N, or as long as a list of the season. Every index is checked, in every build.
template <typename T, std::size_t N = season_length, TableName name = "">
struct OneBased {
    std::array<T, N> items{};

    constexpr T& operator[](std::size_t i) {
        check(i);
        return items[i - 1];
    }
    constexpr const T& operator[](std::size_t i) const {
        check(i);
        return items[i - 1];
    }
    static constexpr std::size_t size() { return N; }
    static constexpr const char* table_name() { return name.text; }
    constexpr T* begin() { return items.data(); }
    constexpr T* end() { return items.data() + N; }
    constexpr const T* begin() const { return items.data(); }
    constexpr const T* end() const { return items.data() + N; }

private:
    // Index 0 wraps to the largest value: one compare covers both ends.
    static constexpr void check(std::size_t i) {
        if (i - 1 >= N) [[unlikely]] {
            index_outside_table(name.text, i);
        }
    }
};

// The season's tables are named when they are made.
template <typename T, TableName unused>
struct OneBased<T, season_length, unused> {
    std::vector<T> items;

    explicit OneBased(const char* table, std::size_t length = 0, const T& value = T{})
        : items(length, value), fill_(value), name_(table) {}

    // Entries that remain keep their values; new ones start as the table's entries started.
    void resize(std::size_t length) { items.resize(length, fill_); }

    T& operator[](std::size_t i) {
        check(i);
        return items[i - 1];
    }
    const T& operator[](std::size_t i) const {
        check(i);
        return items[i - 1];
    }
    std::size_t size() const { return items.size(); }
    const char* table_name() const { return name_; }
    T* begin() { return items.data(); }
    T* end() { return items.data() + items.size(); }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + items.size(); }

private:
    void check(std::size_t i) const {
        if (i - 1 >= items.size()) [[unlikely]] {
            index_outside_table(name_, i);
        }
    }

    T fill_;
    const char* name_;
};

}  // namespace platform
