// What one network's reply to "srv_dex pairs" contributes to the pairs answer. A plain
// function over the JSON model with no node and no Qt, so the fuzz target runs it on any reply.
#pragma once

#include "app/json/json_value.h"

namespace ZyrSrvDexPairs {

// True with the pairs object in `pairs` (the reply's "result" when it is an object, else its
// first element when that is an object); false when nothing is stored, with `warn` set when
// the reply was of no usable kind (null, a text, a number, an empty array) rather than a
// list led by something else.
bool readPairs(const ZyrJsonValue& data, ZyrJsonObject& pairs, bool& warn);

}  // namespace ZyrSrvDexPairs
