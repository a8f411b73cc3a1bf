#include "app/commands/wallet/wallet_params.h"

#include "app/json/coin.h"

#include <cctype>

namespace Zyr {

std::map<std::string, std::string> jsonObjectToParamMap(const ZyrJsonObject& params)
{
    std::map<std::string, std::string> map;
    for (const auto& [key, value] : params.members())
        map.emplace(key, value.toString());
    return map;
}

std::string addCoinTexts(const std::string& a, const std::string& b)
{
    Coin left;
    left = a;
    Coin right;
    right = b;
    return (left + right).toCoinsString();
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace Zyr
