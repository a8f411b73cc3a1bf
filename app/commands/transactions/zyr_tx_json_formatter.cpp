// The prepared-transaction confirmation; see zyr_tx_json_formatter.h.
#include "app/commands/transactions/zyr_tx_json_formatter.h"

#include "app/commands/transactions/zyr_jsonc_parse.h"
#include "app/commands/transactions/zyr_transfer_plan.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"


#include <cstring>

// Shows what a caller-written JSON transaction pays, by reading the transaction instead of
// trusting separate parameters. The text is parsed, stripped of its sign items, built into a
// binary transaction and walked into a list of Output records. The formatter then sorts those
// records into fee, change and payment rows. Text that is absent or unreadable gives a single row
// saying so in place of the outputs.
ZYR_REGISTER_UI_FORMATTER(ZyrTxJsonFormatter, "ZyrTxJson")

namespace {

QString s_q(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A missing key and an empty value look the same to the caller: both give empty text.
std::string s_param(const CommandExecution::ParamMap& params, const char* key)
{
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

// One value-carrying item of the transaction.
struct Output {
    std::string address;  // empty for the validator fee
    uint256_t value;
    std::string token;  // empty when the item names none (the native token)
    // Tested before any address is compared, since such an item has no address.
    bool validatorFee = false;
};

// The ticker sits in a fixed-size field that may be filled to its last byte with no terminator.
// The length is therefore bounded by the field: four letters in a four-byte field give all four
// and read no further.
std::string s_ticker(const char* token, size_t size)
{
    return std::string(token, strnlen(token, size));
}

// The library hands over an allocated string, which is copied and freed here. A null result
// becomes empty text.
std::string s_address(const zyr_chain_addr_t& addr)
{
    char* text = zyr_chain_addr_to_str(&addr);
    std::string out = text ? text : "";
    free(text);
    return out;
}

// The outputs of the transaction text; false when it does not read as a transaction. Sign
// items are left out before reading: showing a transaction must never use a key.
bool s_outputs(const std::string& text, std::vector<Output>& out)
{
    json_object* json = zyr_jsonc_parse_whole(text);
    json_object* items = nullptr;
    if (!json || !json_object_is_type(json, json_type_object) ||
        !json_object_object_get_ex(json, "items", &items) || !json_object_is_type(items, json_type_array)) {
        // Only the root is released: items is a borrowed reference inside it. json-c accepts null
        // here, which covers text that did not parse.
        json_object_put(json);
        return false;
    }
    // Runs backwards because a deletion moves the later items down by one. For out, sign, sign it
    // deletes index 2, then index 1, and keeps index 0; a forward loop would step over the second
    // sign.
    for (size_t i = json_object_array_length(items); i-- > 0;) {
        json_object* type = nullptr;
        json_object* item = json_object_array_get_idx(items, i);
        if (item && json_object_object_get_ex(item, "type", &type) && json_object_is_type(type, json_type_string) &&
            !strcmp(json_object_get_string(type), "sign"))
            json_object_array_del_idx(items, i, 1);
    }
    zyr_chain_datum_tx_t* tx = nullptr;
    const int rc = zyr_chain_tx_datum_from_json(json, nullptr, nullptr, &tx, nullptr, nullptr);
    // Released on success and failure alike; from here on only the binary transaction is used.
    json_object_put(json);
    if (rc != 0 || !tx) {
        zyr_chain_datum_tx_delete(tx);
        return false;
    }
    // The callback returns true for every item, kept or not, so an item that is not listed does
    // not end the walk.
    zyr_tx_walk(tx, [&](uint8_t* item, size_t, size_t) {
        Output o;
        switch (*item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT: {
            zyr_chain_tx_out_t copy;
            // The item lies at some byte offset in the transaction, so it is copied into an
            // aligned local before its fields are read.
            memcpy(&copy, item, sizeof copy);
            // This item type gives no ticker here; the empty token is shown later as the native
            // one.
            o = {s_address(copy.addr), copy.value, std::string()};
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: {
            zyr_chain_tx_out_ext_t copy;
            memcpy(&copy, item, sizeof copy);
            o = {s_address(copy.addr), copy.value, s_ticker(copy.token, sizeof copy.token)};
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
            zyr_chain_tx_out_std_t copy;
            memcpy(&copy, item, sizeof copy);
            o = {s_address(copy.addr), copy.value, s_ticker(copy.token, sizeof copy.token)};
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: {
            const auto* cond = reinterpret_cast<const zyr_chain_tx_out_cond_t*>(item);
            if (cond->subtype != ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE)
                return true;
            uint256_t value;
            memcpy(&value, &cond->value, sizeof value);
            o = {std::string(), value, std::string(), true};
            break;
        }
        default: return true;
        }
        // Reached only by the cases that filled o; the others have returned already.
        out.push_back(std::move(o));
        return true;
    });
    zyr_chain_datum_tx_delete(tx);
    return true;
}

}  // namespace

QVariantMap ZyrTxJsonFormatter::format(const CommandExecution::OperationContext& context)
{
    const auto& params = context.effectiveParams;
    QString head = tr("JSON transaction creation");
    // A bridge transaction is marked by a TSD item whose "data" is "BRIDGE".
    if (const std::string tsd = s_param(params, "tsdArray"); !tsd.empty()) {
        const ZyrJsonValue root = ZyrJsonDocument::fromJson(tsd).root();
        const ZyrJsonArray list = root.toArray();
        if (root.isArray()) {
            for (const ZyrJsonValue& element : list.elements()) {
                // The type is checked before the text is compared, so a number or object under
                // "data" does not match.
                if (element.isObject() && element.toObject().value("data").isString() &&
                    element.toObject().value("data").toString() == "BRIDGE") {
                    // Leaves the loop so that several matching items still add the suffix once.
                    head += QStringLiteral("(BRIDGE)");
                    break;
                }
            }
        }
    }

    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    const std::string json = s_param(params, "json");
    std::vector<Output> outputs;
    if (json.empty()) {
        body.add(tr("Transaction:"), tr("missing"), QString(), false);
    } else if (!s_outputs(json, outputs)) {
        body.add(tr("Transaction:"), tr("cannot be read as a transaction"), QString(), false);
    } else {
        // The address of the context wins over the parameter. If both are empty, no output can be
        // taken for change and such outputs are listed as payments.
        const std::string own = context.walletAddress.empty() ? s_param(params, "wallet_address") : context.walletAddress;
        const QString native = s_q(context.nativeTicker);
        ZyrMarkup::Totals totals;
        // The first matching test names the row: validator fee, network fee, change, then payment.
        // An output to the network fee address is thus a fee even if that address is also the
        // wallet's own.
        for (const Output& o : outputs) {
            const QString amount = s_q(Zyr::Coin(o.value).toCoinsString());
            const QString token = o.token.empty() ? native : s_q(o.token);
            if (o.validatorFee)
                body.add(tr("Validator fee:"), amount, native, false);
            else if (!context.feeNetAddr.empty() && o.address == context.feeNetAddr)
                body.add(tr("Network fee:"), amount, token, false);
            else if (!own.empty() && o.address == own)
                body.add(tr("Change:"), amount, token, false);
            else {
                body.add(tr("Send to:"), s_q(o.address), QString(), true);
                body.addAmount(tr("Amount:"), amount, token);
                // Only payments are summed. With 5 sent to another address and 2 returned to the
                // wallet, the total receives 5.
                totals.add(token, Zyr::Coin(o.value));
            }
        }
        // Several payments: what they come to, per token, above Confirm with the fees.
        if (totals.count() >= 2)
            totals.addRows(body, tr("Total amount"), tr("too large"), native);
    }
    return body.markup(head);
}
