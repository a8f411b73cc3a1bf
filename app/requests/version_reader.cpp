// The "version" reply reader; see version_reader.h.
#include "app/requests/version_reader.h"

#include "app/core/zyr_log_message.h"

#include <sstream>

namespace Zyr {

std::string readNodeVersionWord(const ZyrJsonValue& result)
{
    auto warn = [](const char* text) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrVersionResponse") << text;
        return std::string();
    };
    if (result.isNull())
        return warn("[getVersion] The result block is empty, possibly an error.");
    if (!result.isArray())
        return warn("[getVersion] the output is not a list.");
    const ZyrJsonArray list = result.toArray();
    if (list.isEmpty())
        return warn("[getVersion] array is empty.");
    if (!list.at(0).isObject())
        return std::string();
    std::istringstream words(list.at(0).toObject().value("status").toString());
    std::string word, last;
    while (words >> word)
        last = word;
    return last;
}

}  // namespace Zyr
