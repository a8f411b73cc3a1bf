// The eight node-composed DEX transaction commands; see zyr_srv_dex_tx_commands.h.
#include "app/commands/transactions/zyr_srv_dex_tx_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_srv_dex_tx_check.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/zyr_requests.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

using namespace CommandExecution;

namespace zyr_srv_dex {

// Runs the fee query at once, before returning, but only prepares the other two lookups: they
// reach the node when the check calls them, once per call, with nothing cached in between. Network
// and wallet address are not tested here. Frame::run calls this only after its one-argument test,
// and every command puts both values into its tested line.
NodeFacts nodeFacts(const std::string& nodeUrl, const std::string& network, const std::string& walletAddress)
{
    NodeFacts facts;
    const ZyrNodeTarget target{nodeUrl};
    facts.netFee = readNetFee(ZyrNetFeeRequest(target).requestToNode({{"network", network}}).text);
    // Captures by value, because the returned facts outlive this function's reference parameters.
    // A reference capture would tie the lookup to the lifetime of the caller's strings.
    facts.unspent = [target, network, walletAddress](const std::string& token, std::vector<Unspent>& out) {
        // A ticker named by the transaction goes into a node line only as one argument.
        if (!isOneArgument(token))
            return false;
        const ZyrRequestParams params{
            {"addr", walletAddress}, {"token", token}, {"network", network}, {"mempool_check", "1"}};
        // False thus has two sources: a ticker refused above without a node call, and a reply that
        // readUnspent does not accept. The caller cannot tell them apart.
        return readUnspent(ZyrWalletOutputsRequest(target).requestToNode(params).text, out);
    };
    // The hash is the check's own text of a spent hash, one argument.
    facts.ledgerTx = [target, network](const std::string& hash) {
        const ZyrRequestParams params{{"tx_hash", hash}, {"network", network}, {"tx_to_json", "1"}};
        // Hands over the reply text as it came; readLedgerTx is the reader that takes the
        // transaction out of it.
        return ZyrLedgerInfoRequest(target).requestToNode(params).text;
    };
    return facts;
}

}  // namespace zyr_srv_dex

using zyr_srv_dex::TxForm;
using zyr_srv_dex::TxKind;
using zyr_srv_dex::TxRequest;

namespace {

// The commands read their parameters through this one helper, so the emptiness tests in require
// and addIf look at the same text that later goes into the line and into the TxRequest.
std::string text(const ZyrJsonObject& params, const char* key) { return params.value(key).toString(); }

// One execution's frame: the checks in the command's order, the line with the values that go
// into it, the node call, the extraction and the check of what came back. Every failure sets
// the error, logs "[<class>] <message>" at warning level and makes the command answer the
// empty text.
class Frame {
public:
    // Keeps a reference to the caller's error text, so that text must outlive the frame; each
    // command passes its own `error` parameter. Class name and node URL are copied.
    Frame(const std::string& className, const CommandExecution::OperationContext& context, std::string& error)
        : m_class(className)
        , m_nodeUrl(context.nodeUrl)
        , m_error(error)
    {
    }

    // Always returns false, so a test can return the failure directly and a chain of `||` tests
    // stops at the first one. A later call would overwrite the message; a run that succeeds leaves
    // the error text as it was.
    bool fail(const std::string& message)
    {
        m_error = message;
        ZyrLogMessage(ZYR_LOG_WARNING, m_class.c_str()) << message;
        return false;
    }
    bool requireNodeUrl()
    {
        return m_nodeUrl.empty() ? fail(m_class + " requires parameter -nodeUrl (from OperationContext)") : true;
    }
    // The label is wording for the message and need not be the parameter's key: "wallet address"
    // gives "<class> requires parameter -wallet address", while the value is read from
    // "wallet_address".
    bool require(const std::string& value, const char* label)
    {
        return value.empty() ? fail(m_class + " requires parameter -" + label) : true;
    }

    // The line, one fragment and value at a time; `key` names the value in a refusal.
    Frame& add(const char* fragment, const std::string& value, const char* key)
    {
        // The fragment brings its own spaces and nothing is quoted: " -value " with "1.5" appends
        // " -value 1.5". A value with a space in it would therefore split into further arguments,
        // which is why each value is also recorded for the test in run().
        m_line.append(fragment).append(value);
        m_values.emplace_back(key, value);
        return *this;
    }
    // An empty value leaves out the option as well as the value, so the node never sees a bare
    // option. With an empty "unit", the line has no " -unit " at all and nothing is recorded for
    // testing.
    Frame& addIf(const char* fragment, const std::string& value, const char* key)
    {
        return value.empty() ? *this : add(fragment, value, key);
    }
    // For fixed text only: what is appended here is not recorded in m_values, so run() does not
    // test it. Text from the parameters has to go through add or addIf.
    Frame& flag(const char* fragment)
    {
        m_line.append(fragment);
        return *this;
    }
    // The one-argument rule reports in line order, unless the command tests its values in its
    // own order (the order of its emptiness checks).
    Frame& reportOrder(std::initializer_list<std::string_view> keys)
    {
        // The rank is the key's position in the list. A key that is not listed gets the list's
        // length and so comes after the listed ones. The comparison is by characters, not by
        // pointer, since equal literals need not share an address.
        const auto rank = [&keys](const char* key) {
            return std::find(keys.begin(), keys.end(), std::string_view(key)) - keys.begin();
        };
        // Only the recorded values are reordered; m_line is already built and keeps its argument
        // order. The stable sort leaves values of equal rank in the order they were added. Call
        // this after the last add, because values added later are not sorted in.
        std::stable_sort(m_values.begin(), m_values.end(),
                         [&rank](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
        return *this;
    }

    // Sends the line and answers the checked transaction, or the empty text after a failure.
    std::string run(const ZyrJsonObject& params, TxRequest request, TxForm form)
    {
        // All values are tested before anything is sent. The first refusal in the order of
        // m_values is the one reported, and it ends the run without a node call.
        for (const auto& [key, value] : m_values) {
            const std::string refused = zyr_srv_dex::oneArgumentError(m_class, key, value);
            if (!refused.empty()) {
                fail(refused);
                return std::string();
            }
        }
        // Logged after the test above, so a refused line does not appear here as sent.
        ZyrLogMessage(ZYR_LOG_DEBUG, m_class.c_str()) << "Sending CLI command:" << m_line;
        const std::string reply = ZyrRequestBase::requestToNodeJSON(m_line, m_nodeUrl).text;
        std::string error;
        // extractTx reports through its own error text, and `tx` is used only when that text is
        // empty. A failure then goes through fail(), which sets the caller's error and logs it.
        const std::string tx = zyr_srv_dex::extractTx(reply, error, form);
        if (!error.empty()) {
            fail(error);
            return std::string();
        }

        // The node's transaction is signed only when it does what was asked.
        const std::string network = text(params, "network");
        // `request` is this function's own copy. The wallet address and native ticker are filled
        // in here for all commands, so request() below leaves them empty.
        request.walletAddress = text(params, "wallet_address");
        request.nativeTicker = text(params, "token_native");
        if (request.nativeTicker.empty()) {
            // Uses find so that an unknown network adds no entry to the shared map. The ticker
            // then stays empty, which the check takes as a sign to use the one from the fee query.
            const auto known = ZyrAbstractTransactionCommand::s_netMap.find(network);
            if (known != ZyrAbstractTransactionCommand::s_netMap.end())
                request.nativeTicker = known->second.nativeTicker;
        }
        // More node traffic happens here, after the transaction has arrived: the fee query first,
        // then whatever lookups checkTx asks for through the facts.
        const std::string refused =
            zyr_srv_dex::checkTx(tx, request, zyr_srv_dex::nodeFacts(m_nodeUrl, network, request.walletAddress));
        if (!refused.empty()) {
            fail(refused);
            return std::string();
        }
        // The very text that was checked is returned, not a rebuilt form of it, so what gets
        // signed is what checkTx read.
        return tx;
    }

private:
    std::string m_class;
    std::string m_nodeUrl;
    std::string& m_error;
    std::string m_line;
    // The key is a bare pointer and is not copied, so callers must pass string literals or other
    // text that outlives the frame.
    std::vector<std::pair<const char*, std::string>> m_values;
};

// The request the node's transaction is checked against. The tokens count only where they are
// the command's own parameters (order creation, automatic purchase); elsewhere callers may send
// them as display data of another meaning.
TxRequest request(TxKind kind, const ZyrJsonObject& params, bool tokens = false)
{
    TxRequest r;
    r.kind = kind;
    // Amounts stay text here; no number is parsed and a malformed one is not noticed at this
    // point. An empty fee carries meaning, since it tells the check to accept no fee item.
    r.fee = text(params, "fee");
    // Value and rate are copied for every kind, even where the command's line does not use them;
    // `kind` tells the check which of them apply.
    r.value = text(params, "value");
    r.rate = text(params, "rate");
    if (tokens) {
        r.tokenSell = text(params, "token_sell");
        r.tokenBuy = text(params, "token_buy");
    }
    r.unit = text(params, "unit");
    r.leftoverRate = text(params, "leftover_rate");
    return r;
}

// The two purchases by hash differ in their subcommand, orders key, option and label.
std::string purchase(const std::string& className, const CommandExecution::OperationContext& context,
                     const ZyrJsonObject& params, std::string& error, bool multi)
{
    // The key serves twice: it selects the parameter to read and names the value in a one-argument
    // refusal. The emptiness message uses the separate label, "order hash" or "orders".
    const char* key = multi ? "orders" : "order";
    const std::string network = text(params, "network");
    const std::string wallet = text(params, "wallet_address");
    const std::string orders = text(params, key);
    const std::string value = text(params, "value");
    const std::string fee = text(params, "fee");
    const std::string unit = text(params, "unit");
    const std::string leftoverRate = text(params, "leftover_rate");

    Frame f(className, context, error);
    // The order of these tests is the order in which missing parameters are reported. With both
    // wallet and fee empty, only the wallet is named, and no line is built or sent.
    if (!f.requireNodeUrl() || !f.require(network, "network") || !f.require(wallet, "wallet address") ||
        !f.require(orders, multi ? "orders" : "order hash") || !f.require(value, "value") || !f.require(fee, "fee"))
        return std::string();
    f.add(multi ? "srv_dex purchase_multi -net " : "srv_dex purchase -net ", network, "network")
        .add(multi ? " -orders " : " -order ", orders, key)
        .add(" -unsigned -addr ", wallet, "wallet_address")
        .add(" -value ", value, "value")
        .add(" -fee ", fee, "fee")
        .addIf(" -unit ", unit, "unit");
    // The flag and the rate go in together or not at all. The same empty rate reaches the check
    // through request(), which then allows no leftover order, so the line and the check agree.
    if (!leftoverRate.empty())
        f.flag(" -create_leftover_order").add(" -leftover_rate ", leftoverRate, "leftover_rate");
    return f.run(params, request(TxKind::Purchase, params), TxForm::Verbatim);
}

}  // namespace

std::string ZyrTxSrvDexOrderCreate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = text(params, "network");
    const std::string wallet = text(params, "wallet_address");
    const std::string tokenSell = text(params, "token_sell");
    const std::string tokenBuy = text(params, "token_buy");
    const std::string value = text(params, "value");
    const std::string rate = text(params, "rate");
    const std::string fee = text(params, "fee");

    Frame f(m_commandName, m_operationContext, error);
    // A missing fee is reported before a missing rate, but the line below holds the rate first. As
    // reportOrder is not called, a malformed rate is refused before a malformed fee.
    if (!f.requireNodeUrl() || !f.require(network, "network") || !f.require(wallet, "wallet address") ||
        !f.require(tokenSell, "token_sell") || !f.require(tokenBuy, "token_buy") || !f.require(value, "value") ||
        !f.require(fee, "fee") || !f.require(rate, "rate"))
        return std::string();
    f.add("srv_dex order create -net ", network, "network")
        .add(" -token_sell ", tokenSell, "token_sell")
        .add(" -token_buy ", tokenBuy, "token_buy")
        .add(" -unsigned -addr ", wallet, "wallet_address")
        .add(" -value ", value, "value")
        .add(" -rate ", rate, "rate")
        .add(" -fee ", fee, "fee");

    // The policy word is compared exactly; any other word (or case) adds nothing.
    const std::string policy = text(params, "fill_policy");
    // One parameter feeds two options: a value under "min", a percentage under "min_percent" and
    // "min_from_origin". With "min_percent" and "25" the line ends in " -fill_policy min
    // -min_fill_pct 25". If it is empty, the policy stands alone; under "aon" it is ignored.
    const std::string minFill = text(params, "min_fill_value");
    if (policy == "aon")
        f.flag(" -fill_policy AON");
    else if (policy == "min")
        f.flag(" -fill_policy min").addIf(" -min_fill_value ", minFill, "min_fill_value");
    else if (policy == "min_percent")
        f.flag(" -fill_policy min").addIf(" -min_fill_pct ", minFill, "min_fill_value");
    else if (policy == "min_from_origin")
        f.flag(" -fill_policy min_from_origin").addIf(" -min_fill_pct ", minFill, "min_fill_value");
    // Passing true hands both tokens to the check, since here they are the order's own terms and
    // not display data.
    return f.run(params, request(TxKind::Create, params, true), TxForm::VerbatimCreate);
}

std::string ZyrTxSrvDexOrderRemove::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = text(params, "network");
    const std::string wallet = text(params, "wallet_address");
    const std::string order = text(params, "order");
    const std::string fee = text(params, "fee");

    Frame f(m_commandName, m_operationContext, error);
    if (!f.requireNodeUrl() || !f.require(network, "network") || !f.require(wallet, "wallet address") ||
        !f.require(order, "order hash") || !f.require(fee, "fee"))
        return std::string();
    // The order hash precedes the wallet in the line and no reportOrder follows, so with both
    // malformed the order is refused first, although the emptiness tests name the wallet first.
    f.add("srv_dex order remove -net ", network, "network")
        .add(" -order ", order, "order")
        .add(" -unsigned -addr ", wallet, "wallet_address")
        .add(" -fee ", fee, "fee");
    return f.run(params, request(TxKind::Remove, params), TxForm::Verbatim);
}

std::string ZyrTxSrvDexOrderUpdate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = text(params, "network");
    const std::string wallet = text(params, "wallet_address");
    const std::string order = text(params, "order");
    const std::string value = text(params, "value");
    const std::string fee = text(params, "fee");

    Frame f(m_commandName, m_operationContext, error);
    if (!f.requireNodeUrl() || !f.require(network, "network") || !f.require(wallet, "wallet address") ||
        !f.require(order, "order hash") || !f.require(value, "value") || !f.require(fee, "fee"))
        return std::string();
    // The values are recorded as network, order, wallet_address, value, fee, and reportOrder moves
    // wallet_address ahead of order. With both malformed, the wallet is the one reported; the sent
    // line still has -order before -addr.
    f.add("srv_dex order update -net ", network, "network")
        .add(" -order ", order, "order")
        .add(" -unsigned -addr ", wallet, "wallet_address")
        .add(" -value ", value, "value")
        .add(" -fee ", fee, "fee")
        .reportOrder({"network", "wallet_address", "order", "value", "fee"});
    return f.run(params, request(TxKind::Update, params), TxForm::Verbatim);
}

std::string ZyrTxSrvDexCancelAll::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = text(params, "network");
    const std::string wallet = text(params, "wallet_address");
    const std::string seller = text(params, "seller");
    const std::string pair = text(params, "pair");
    const std::string fee = text(params, "fee");
    const std::string side = text(params, "side");
    const std::string limit = text(params, "limit");

    Frame f(m_commandName, m_operationContext, error);
    if (!f.requireNodeUrl() || !f.require(network, "network") || !f.require(wallet, "wallet address") ||
        !f.require(seller, "seller") || !f.require(pair, "pair") || !f.require(fee, "fee") || !f.require(side, "side"))
        return std::string();
    // Recorded as network, pair, seller, wallet_address and so on, then sorted so that refusals
    // come in the order of the tests above. "limit" may stay in the list when it is empty: a
    // listed key without a recorded value has no effect.
    f.add("srv_dex cancel_all_by_seller -net ", network, "network")
        .add(" -pair ", pair, "pair")
        .add(" -seller ", seller, "seller")
        .add(" -unsigned -addr ", wallet, "wallet_address")
        .add(" -fee ", fee, "fee")
        .add(" -side ", side, "side")
        .addIf(" -limit ", limit, "limit")
        .reportOrder({"network", "wallet_address", "seller", "pair", "fee", "side", "limit"});
    return f.run(params, request(TxKind::CancelAll, params), TxForm::Verbatim);
}

std::string ZyrTxSrvDexPurchase::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    return purchase(m_commandName, m_operationContext, params, error, false);
}

std::string ZyrTxSrvDexPurchaseMulti::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    return purchase(m_commandName, m_operationContext, params, error, true);
}

std::string ZyrTxSrvDexPurchaseAuto::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = text(params, "network");
    const std::string wallet = text(params, "wallet_address");
    const std::string tokenSell = text(params, "token_sell");
    const std::string tokenBuy = text(params, "token_buy");
    const std::string value = text(params, "value");
    const std::string leftoverRate = text(params, "leftover_rate");

    Frame f(m_commandName, m_operationContext, error);
    // The fee is not required here, unlike in the other commands. When it is empty, the line has
    // no -fee and the check accepts no fee item in the transaction.
    if (!f.requireNodeUrl() || !f.require(network, "network") || !f.require(wallet, "wallet address") ||
        !f.require(tokenSell, "token_sell") || !f.require(tokenBuy, "token_buy") || !f.require(value, "value"))
        return std::string();
    // The parameter "min_rate" travels as the option -rate_cap, but a refusal names it "min_rate",
    // the key the caller knows.
    f.add("srv_dex purchase_auto -net ", network, "network")
        .add(" -token_sell ", tokenSell, "token_sell")
        .add(" -token_buy ", tokenBuy, "token_buy")
        .add(" -unsigned -addr ", wallet, "wallet_address")
        .add(" -value ", value, "value")
        .addIf(" -fee ", text(params, "fee"), "fee")
        .addIf(" -unit ", text(params, "unit"), "unit")
        .addIf(" -rate_cap ", text(params, "min_rate"), "min_rate");
    if (!leftoverRate.empty())
        f.flag(" -create_leftover_order").add(" -leftover_rate ", leftoverRate, "leftover_rate");
    return f.run(params, request(TxKind::Purchase, params, true), TxForm::Compact);
}

std::string ZyrTxSrvDexMigrate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = text(params, "network");
    const std::string wallet = text(params, "wallet_address");
    const std::string from = text(params, "from");
    const std::string rate = text(params, "rate");
    const std::string fee = text(params, "fee");

    // The label for "from" carries a hint, so the message reads "<class> requires parameter -from
    // (old tx hash)"; a one-argument refusal uses the plain key.
    Frame f(m_commandName, m_operationContext, error);
    if (!f.requireNodeUrl() || !f.require(network, "network") || !f.require(wallet, "wallet address") ||
        !f.require(from, "from (old tx hash)") || !f.require(rate, "rate") || !f.require(fee, "fee"))
        return std::string();
    f.add("srv_dex migrate -net ", network, "network")
        .add(" -from ", from, "from")
        .add(" -rate ", rate, "rate")
        .add(" -fee ", fee, "fee")
        .add(" -unsigned -addr ", wallet, "wallet_address");
    return f.run(params, request(TxKind::Migrate, params), TxForm::Verbatim);
}

// Each command class above has one row, and the rows differ only in name and class. A new command
// needs a row here too, or this function does not register it.
void registerSrvDexTransactionCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kTxSrvDexOrderCreate, makeCommand<ZyrTxSrvDexOrderCreate>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSrvDexOrderRemove, makeCommand<ZyrTxSrvDexOrderRemove>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSrvDexOrderUpdate, makeCommand<ZyrTxSrvDexOrderUpdate>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSrvDexCancelAll, makeCommand<ZyrTxSrvDexCancelAll>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSrvDexPurchase, makeCommand<ZyrTxSrvDexPurchase>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSrvDexPurchaseMulti, makeCommand<ZyrTxSrvDexPurchaseMulti>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSrvDexPurchaseAuto, makeCommand<ZyrTxSrvDexPurchaseAuto>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSrvDexMigrate, makeCommand<ZyrTxSrvDexMigrate>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
