#pragma once

#include <string_view>

#include "common/pool.h"

namespace werkzeug {

// The pool of the program of that name, in any case ("vindel01"); none for another name.
const common::Pool* pool_named(std::string_view name);

// The season file read and checked, its tables built and the goals or the table loaded, as the
// program has them when its menu shows.
void load_pool(const common::Pool& pool);

}  // namespace werkzeug
