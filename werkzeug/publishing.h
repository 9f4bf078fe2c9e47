#pragma once

#include <string_view>

#include "common/pool.h"

// The pages a command of the tool rewrites between the program's runs still have to reach the
// web: the launcher publishes after its next run when the pool holds the mark of pages not yet
// published, as it does after a publishing that failed.
namespace werkzeug {

// The launcher's mark, in the pool directory.
inline constexpr std::string_view pending_mark = "veroeffentlichen.ausstehend";
// The pool's own publishing command, in the pool directory.
inline constexpr std::string_view publishing_command = "veroeffentlichen";
// What the mark says when pages changed between runs (a failed publishing leaves its reason).
inline constexpr std::string_view rewritten_pages = "neu geschrieben";

// Leaves the mark (a mark already there, of a publishing that failed, is kept as it is); where
// the pool has a publishing command, ends with a line saying when the pages go out. Call it
// after the pages were written.
void mark_for_publishing(const common::Pool& pool);

}  // namespace werkzeug
