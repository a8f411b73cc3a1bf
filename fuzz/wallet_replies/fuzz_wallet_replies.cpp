// Arbitrary bytes as a wallet-info answer and as a node wallet list: the readers must never
// crash, and what they accept must hold only what the reply said. The wallet-info reader takes
// the answer's "result" as the command client hands it over, a value.
#include "app/json/json_document.h"
#include "app/ui/wallet/zyr_wallet_replies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ZyrJsonValue result = ZyrJsonDocument::fromJson(reinterpret_cast<const char*>(data), size).object().value("result");
    if (const auto info = ZyrWalletReplies::readWalletInfo(result, 42)) {
        if (!info->network.isLoad || info->network.lastUpdateMs != 42)
            std::abort();
        for (const CommonWallet::WalletTokensInfo& t : info->network.tokens)
            if (t.network != info->network.network || t.ticker != t.tokenName)
                std::abort();
    }
    if (const auto list = ZyrWalletReplies::readNodeWalletList(reply)) {
        if (!list->result.isArray() && !list->wallets.isEmpty())
            std::abort();
    }
    return 0;
}
