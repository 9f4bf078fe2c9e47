#pragma once

#include "common/pool.h"

namespace tabletip {

// The pool this program is: its files, its tables and its main menu.
extern const common::Pool pool;

}  // namespace tabletip
