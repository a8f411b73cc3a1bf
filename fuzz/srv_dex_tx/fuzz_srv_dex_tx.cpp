// Fuzz target of the DEX transaction commands' readers of outside text. The first byte picks
// the reader, the rest is the text:
//  0  the node's "srv_dex ... -unsigned" reply, in the three forms: a text comes back exactly
//     when no error is set, and the compact form is JSON that reads back to itself;
//  1  the text as the node's transaction, checked against a request of each kind (the second
//     byte picks it): the verdict is repeatable, and nothing without items passes;
//  2  the node's "wallet outputs" and "net get fee" replies;
//  3  the one-argument rule: a value it lets through holds no separator and starts with no '-'.
#include "app/commands/transactions/zyr_srv_dex_tx_check.h"
#include "app/commands/transactions/zyr_srv_dex_tx_commands.h"
#include "app/json/json_document.h"
#include "sdk/core/zyr_log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_srv_dex_tx: %s\n", what);
        std::abort();
    }
}

void extract(const std::string& text)
{
    using zyr_srv_dex::TxForm;
    for (TxForm form : {TxForm::Verbatim, TxForm::VerbatimCreate, TxForm::Compact}) {
        std::string error;
        const std::string tx = zyr_srv_dex::extractTx(text, error, form);
        check(tx.empty() != error.empty(), "a text and an error, or neither");
        if (form == TxForm::Compact && !tx.empty()) {
            const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(tx);
            check(!doc.hasError() && doc.toJson(false) == tx, "compact form does not read back");
        }
    }
}

// The wallet and network-fee addresses of the seeds (tx_*: the transactions an honest node
// composes for each kind, from the tests), so the fuzzer starts from transactions that pass.
const char kWallet[] =
    "Rj7J7MiX2bWy8sNyWbsFrvSFLAiaQQSjTFZ3jW6J9KaD1YhiMKdSTkoLHSRtQN2dS1k8YMy23aftvZivD1VLSDVptu4eFRrKkZHABdEY";
const char kNetFee[] =
    "Rj7J7MiX2bWy8sNyWmBRZ4mj8fxqSHPtp4T3VqU7UFxfDFxokPAuPvX7qoDeA3cdrzS3XMf9LHZUHLm3LSzXp7Kp7Vhnxmf4V3kgWoRN";

void tx(const std::string& text, uint8_t pick)
{
    zyr_srv_dex::TxRequest request;
    request.kind = static_cast<zyr_srv_dex::TxKind>(pick % 6);
    request.walletAddress = kWallet;
    request.fee = pick & 0x40 ? "" : "0.05";
    request.value = request.kind == zyr_srv_dex::TxKind::Update ? "20.0" : "10.0";
    request.rate = request.kind == zyr_srv_dex::TxKind::Migrate ? "3.0" : "2.5";
    request.tokenSell = "KELP";
    request.tokenBuy = "ZORB";
    request.unit = pick & 0x80 ? "buy" : "";
    request.leftoverRate = pick & 0x20 ? "1.0" : "";
    request.nativeTicker = "ZORB";
    zyr_srv_dex::NodeFacts facts;
    facts.unspent = [](const std::string& token, std::vector<zyr_srv_dex::Unspent>& out) {
        out.clear();
        const char* hash = token == "ZORB" ? "0x0000000000000000000000000000000000000000000000000000000000000001"
                                           : "0x0000000000000000000000000000000000000000000000000000000000000002";
        out.push_back({hash, 0, {0, uint128_t(100) * 1000000000000000000ull}});
        return true;
    };
    facts.netFee = {true, {0, 2000000000000000ull}, kNetFee, "ZORB"};
    // The bought orders' lookups answer with the input itself: never the spent hash.
    facts.ledgerTx = [&text](const std::string&) { return "{\"result\":[" + text + "]}"; };
    const std::string refused = zyr_srv_dex::checkTx(text, request, facts);
    check(zyr_srv_dex::checkTx(text, request, facts) == refused, "the check is not repeatable");
    if (refused.empty())
        check(text.find("items") != std::string::npos, "a transaction without items passed");
}

void replies(const std::string& text)
{
    std::vector<zyr_srv_dex::Unspent> list;
    if (!zyr_srv_dex::readUnspent(text, list))
        check(list.empty(), "outputs without a list");
    const zyr_srv_dex::NetFee fee = zyr_srv_dex::readNetFee(text);
    if (fee.present)
        check(!fee.address.empty(), "a network fee without an address");
    const std::string tx = zyr_srv_dex::readLedgerTx(text);
    if (!tx.empty())
        check(tx.find("\"items\"") != std::string::npos, "a ledger transaction without items");
}

void argument(const std::string& text)
{
    if (!zyr_srv_dex::isOneArgument(text))
        return;
    check(text.empty() || text[0] != '-', "leading hyphen");
    check(text.find_first_of(" \t\r\n\";\\") == std::string::npos, "separator let through");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL), true);
    (void)quiet;
    if (size < 2)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] % 4) {
    case 0: extract(text); break;
    case 1: tx(text, data[1]); break;
    case 2: replies(text); break;
    default: argument(text); break;
    }
    return 0;
}
