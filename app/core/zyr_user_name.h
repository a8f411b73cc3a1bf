// A local user's login name, for texts that name another user of the machine.
#pragma once

#include <QString>

#include <sys/types.h>

namespace Zyr {

// The login name of `uid`, or its number when the system has no name for it.
QString userName(uid_t uid);

}  // namespace Zyr
