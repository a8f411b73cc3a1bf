/*
 * Looks the uid up with the reentrant getpwuid_r and falls back to its decimal number when the
 * lookup fails or the name is empty.
 */
#include "app/core/zyr_user_name.h"

#include <vector>

#include <pwd.h>

namespace Zyr {

QString userName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

}  // namespace Zyr
