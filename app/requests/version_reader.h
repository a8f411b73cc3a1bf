// The reader of the node's "version" reply: {"result": [{"status": "<product> version <number>"}]}
// gives the last word of "status". No node and no Qt, so the fuzz target runs it on any
// reply; warnings go out under the tag "ZyrVersionResponse".
#pragma once

#include "app/json/json_value.h"

#include <string>

namespace Zyr {

// The version word of a reply's "result" ("vorteline-node version 5.7-35" gives "5.7-35"); empty
// when the result is no list, the list is empty, its first element is no object or "status"
// holds no word.
std::string readNodeVersionWord(const ZyrJsonValue& result);

}  // namespace Zyr
