// Small helpers the wallet and history commands share.
#pragma once

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/json/json_value.h"

#include <map>
#include <string>

namespace Zyr {

// The amount of a coin text ("1.5"; a text without a point is whole coins), summed and
// written back as coin text.
std::string addCoinTexts(const std::string& a, const std::string& b);

// ASCII letters compared without regard to case.
bool equalsIgnoringCase(const std::string& a, const char* b);

}  // namespace Zyr
