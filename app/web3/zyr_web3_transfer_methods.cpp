// Transfer, transaction, queue and mempool methods: transaction history and ledger lookups,
// transfers and transactions from JSON, the wallet's mempool entries and its transaction queue.
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"

namespace Web3 {

namespace {

// Lives in the unnamed namespace, so it does not clash at link time with the helper of the same
// name in the staking methods. The row is taken by value and moved on, and the registry owns the
// resulting method.
void add(Web3MethodRegistry& registry, MethodRow row)
{
    registry.registerMethod(std::make_unique<CatalogueMethod>(std::move(row)));
}

// Used by both the ledger and the mempool lookup, which send the hash under the same command key
// and differ in the command that receives it.
ParamDef hashParam(const char* description)
{
    return param("hash", ParamType::String, true, {QStringLiteral("hashTx")}, "tx_hash", description);
}

}  // namespace

void registerTransferMethods(Web3MethodRegistry& registry)
{
    // The address here is the wallet whose history is read, and it may be left out. In
    // vorteline_sendTransaction the same words "address" and "addr" mean the recipient.
    add(registry, {"vorteline_getTransactions", {"GetTransactions"}, "transaction", false, ZyrCommandName::kTransactionList,
                   "Get transaction history",
                   {networkParam(),
                    param("address", ParamType::String, false, {QStringLiteral("addr")}, "addr", "Wallet address")}});
    add(registry, {"vorteline_getLedgerTxHash", {"GetLedgerTxHash"}, "transaction", false, ZyrCommandName::kLedgerTxHash,
                   "Get transaction from ledger by hash", {networkParam(), hashParam("Transaction hash")}});
    // Any of four names can carry the recipient, and the command receives it as "addr_to". The
    // amount is declared as text because a JSON number is read as a double, which is exact only up
    // to 9007199254740992; text keeps every digit of a larger amount.
    add(registry,
        {"vorteline_sendTransaction", {"SendTransaction"}, "transaction", true, ZyrCommandName::kTxCreate,
         "Send token transfer transaction",
         {networkParam(),
          param("wallet", ParamType::String, true, {QStringLiteral("walletName")}, "wallet", "Wallet name"),
          param("to", ParamType::String, true, {QStringLiteral("toAddr"), QStringLiteral("address"), QStringLiteral("addr")},
                "addr_to", "Recipient address"),
          param("token", ParamType::String, true, {QStringLiteral("tokenName")}, "token_name", "Token name"),
          param("amount", ParamType::String, true, {QStringLiteral("value")}, "amount", "Amount to send (in mivanto)"),
          param("fee", ParamType::String, false, {}, "fee", "Transaction fee")}});
    // The whole transaction travels in one object. The network is its "net" member, which is why
    // this row has no network parameter of its own.
    add(registry, {"vorteline_txCreateJson", {"TxCreateJson"}, "transaction", true, ZyrCommandName::kTxJson,
                   "Create transaction from JSON",
                   {param("json", ParamType::Object, true, {}, "json",
                          "Transaction JSON structure with net, chain, and items array")}});
}

// The mempool rows name a network, while the queue rows go by wallet address alone.
void registerMempoolQueueMethods(Web3MethodRegistry& registry)
{
    // "wallet" is an alias for an address here, whereas vorteline_sendTransaction takes a wallet
    // name under that word.
    add(registry,
        {"vorteline_getMempoolList", {"GetMempoolList"}, "mempool", false, ZyrCommandName::kMempoolList,
         "Mempool transactions for wallet; includes isFromMempool for cross-device discovery",
         {networkParam(),
          param("walletAddr", ParamType::String, true,
                {QStringLiteral("address"), QStringLiteral("addr"), QStringLiteral("wallet")}, "addr", "Wallet address"),
          param("chain", ParamType::String, false, {}, "chain", "Chain name (main, zerochain)")}});
    add(registry, {"vorteline_getMempoolTxHash", {"GetMempoolTxHash"}, "mempool", false, ZyrCommandName::kMempoolCheck,
                   "Check transaction hash in mempool", {networkParam(), hashParam("Datum hash")}});
    // Registered under its bare name; the prefixed form is an alias.
    add(registry, {"GetQueueList", {"vorteline_getQueueList", "getQueueList"}, "queue", false, ZyrCommandName::kGetQueueList,
                   "Full transaction queue for wallet (parity with UI getQueue/getHistoryInfo)",
                   {param("walletAddr", ParamType::String, true, {QStringLiteral("wallet"), QStringLiteral("address")},
                          "wallet_address", "Wallet address")}});
    // Without queueHash the request names just the wallet. The address has fewer aliases than in
    // GetQueueList: "address" is not accepted as a name for it here.
    add(registry, {"vorteline_getQueueHash", {"GetQueueHash"}, "queue", false, ZyrCommandName::kTransactionsInfoQueue,
                   "Get queue transaction info",
                   {param("walletAddr", ParamType::String, true, {QStringLiteral("wallet")}, "wallet_address",
                          "Wallet address"),
                    param("queueHash", ParamType::String, false, {}, "queueHash", "Queue transaction ID")}});
    // idQueue is needed for type "single" but not for "all". A row cannot make one parameter
    // depend on another, so it is declared optional. It reaches the command as "queueHash", the
    // same key that vorteline_getQueueHash uses, so an ID used there fits here.
    add(registry, {"vorteline_removeItemQueue", {"RemoveItemQueue"}, "queue", true, ZyrCommandName::kRemoveTransactionsQueue,
                   "Remove item from transaction queue",
                   {param("walletAddr", ParamType::String, true, {QStringLiteral("wallet")}, "wallet_address",
                          "Wallet address"),
                    param("type", ParamType::String, true, {}, "type", "Removal type (single, all)"),
                    param("idQueue", ParamType::String, false, {}, "queueHash",
                          "Queue transaction ID (required for type=single)"),
                    param("addParam", ParamType::String, false, {}, "addParam",
                          "Additional param (hard = allow removing 0th transaction)")}});
}

}  // namespace Web3
