// Shared readers; see zyr_wallet_command_util.h.
#include "app/commands/wallet/zyr_wallet_command_util.h"

#include <algorithm>
#include <cctype>

namespace ZyrWalletCommandUtil {

bool readFlag(const ZyrJsonValue& value)
{
    if (value.isString()) {
        std::string text = value.toString();
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text == "true" || text == "1";
    }
    return value.toBool(false);
}

}  // namespace ZyrWalletCommandUtil
