/*
 * Finds the pool for a program name, comparing without regard to case, and runs a pool's own
 * loading steps in their fixed order.
 */
#include "werkzeug/pools.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "scorertip/pool.h"
#include "tabletip/pool.h"

namespace werkzeug {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values, so each char becomes an unsigned one first.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

const common::Pool* pool_named(std::string_view name) {
    for (const common::Pool* pool : std::array{&scorertip::pool, &tabletip::pool}) {
        if (same_letters(pool->program, name)) {
            return pool;
        }
    }
    return nullptr;
}

void load_pool(const common::Pool& pool) {
    pool.read_season_file();
    pool.build_season_data();
    pool.load_data_file();
}

}  // namespace werkzeug
