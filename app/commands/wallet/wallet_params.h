// Small helpers the wallet and history commands share.
#pragma once

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/json/json_value.h"

#include <map>
#include <string>
#include <string_view>

namespace Zyr {

// jsonObjectToParamMap (one text per member) comes from the framework's conversions.

// The amount of a coin text ("1.5"; a text without a point is whole coins), summed and
// written back as coin text; empty (no amount shown rather than a wrapped one) when the sum
// exceeds 2^256 - 1 mivanto.
std::string addCoinTexts(const std::string& a, const std::string& b);

// ASCII letters compared without regard to case.
bool equalsIgnoringCase(std::string_view a, const char* b);

}  // namespace Zyr
