// One network's pairs reply; see zyr_srv_dex_pairs_reader.h.
#include "app/commands/dex/zyr_srv_dex_pairs_reader.h"

bool ZyrSrvDexPairs::readPairs(const ZyrJsonValue& data, ZyrJsonObject& pairs, bool& warn)
{
    warn = false;
    if (data.isObject()) {
        pairs = data.toObject();
        return true;
    }
    // Only the first element counts: [{..}, {..}] gives the first object, [5] returns false with
    // warn clear, and [] falls through to the warning. On false, pairs stays untouched.
    const ZyrJsonArray list = data.toArray();
    if (data.isArray() && !list.isEmpty()) {
        if (!list.at(0).isObject())
            return false;
        pairs = list.at(0).toObject();
        return true;
    }
    warn = true;
    return false;
}
