#pragma once

#include "common/pool.h"

namespace werkzeug {

// Marks the pool's pages as not yet published: the launcher publishes them after its next run.
void mark_for_publishing(const common::Pool& pool);

}  // namespace werkzeug
