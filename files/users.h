#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// A user's login name as messages name an owner, his number when he has no name.
std::string user_name(uid_t uid);

}  // namespace platform
