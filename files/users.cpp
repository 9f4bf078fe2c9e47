/*
 * Turns a uid into a login name, or into its decimal digits when the lookup fails or finds nobody.
 */
#include "files/users.h"

#include <pwd.h>

namespace platform {

std::string user_name(uid_t uid) {
    char buffer[4096];
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

}  // namespace platform
