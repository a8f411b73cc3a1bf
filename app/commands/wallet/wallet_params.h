// Small helpers the wallet and history commands share.
#pragma once

#include "app/json/json_value.h"

#include <map>
#include <string>

namespace Zyr {

// One entry per member, its text taken with ZyrJsonValue::toString and an empty default
// (arrays, objects and null become empty texts).
std::map<std::string, std::string> jsonObjectToParamMap(const ZyrJsonObject& params);

// The amount of a coin text ("1.5"; a text without a point is whole coins), summed and
// written back as coin text.
std::string addCoinTexts(const std::string& a, const std::string& b);

// ASCII letters compared without regard to case.
bool equalsIgnoringCase(const std::string& a, const char* b);

}  // namespace Zyr
