// What one network's pairs reply contributes; see zyr_srv_dex_commands.h. Nothing here talks
// to a node (the fuzz target runs it on any reply).
#include "app/commands/dex/zyr_srv_dex_commands.h"

bool ZyrGetSrvDexPairsCommand::readPairs(const ZyrJsonValue& data, ZyrJsonObject& pairs, bool& warn)
{
    warn = false;
    if (data.isObject()) {
        pairs = data.toObject();
        return true;
    }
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
