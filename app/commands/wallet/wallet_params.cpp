#include "app/commands/wallet/wallet_params.h"

#include "app/json/coin.h"

#include <cctype>

namespace Zyr {

std::string addCoinTexts(const std::string& a, const std::string& b)
{
    Coin left;
    left = a;
    Coin right;
    right = b;
    Coin sum;
    return left.checkedAdd(right, sum) ? sum.toCoinsString() : std::string();
}

bool equalsIgnoringCase(std::string_view a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace Zyr
