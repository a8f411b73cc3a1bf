// Small readers shared by the wallet commands.
#pragma once

#include "app/json/json_value.h"

namespace ZyrWalletCommandUtil {

// A yes/no parameter: the bool itself, a non-zero number, or the text "true" or "1"
// (any case). Every other text, "false" included, and a missing member read as false.
bool readFlag(const ZyrJsonValue& value);

}  // namespace ZyrWalletCommandUtil
