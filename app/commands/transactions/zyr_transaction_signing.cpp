// TSD items, in-process signing and the node-wallet sign item of the transaction pipeline;
// see zyr_abstract_transaction_command.h. The datum steps turn the JSON text into the chain
// SDK's packed transaction, change it and write it back as JSON.
#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include "app/commands/transactions/zyr_jsonc_parse.h"
#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "sdk/crypto/zyr_enc_key.h"


#include <cstdlib>

namespace {

const char kTag[] = "ZyrAbstractTransactionCommand";

// The datum of a transaction text, and the warnings the reader gave; null after logging why.
struct Datum {
    zyr_chain_datum_tx_t* tx = nullptr;
    json_object* warnings = nullptr;
    ~Datum()
    {
        zyr_chain_datum_tx_delete(tx);
        json_object_put(warnings);
    }
};

// The datum of a transaction object (borrowed).
bool toDatum(json_object* json, const char* function, Datum& out, std::string& error)
{
    out.warnings = json_object_new_array();
    const int rc = zyr_chain_tx_datum_from_json(json, nullptr, out.warnings, &out.tx, nullptr, nullptr);
    const char* warnings = json_object_to_json_string(out.warnings);
    const bool haveWarnings = warnings && std::string(warnings) != "[]";
    if (haveWarnings)
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << function << " datum warnings:" << warnings;
    if (rc != 0) {
        error = "Can't create datum from TX JSON";
        if (haveWarnings)
            error += std::string(": ") + warnings;
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << function << error;
        zyr_chain_datum_tx_delete(out.tx);
        out.tx = nullptr;
        return false;
    }
    ZyrLogMessage(ZYR_LOG_INFO, kTag) << function << " Successfully datum processing";
    return true;
}

bool toDatum(const std::string& text, const char* function, Datum& out, std::string& error)
{
    json_object* json = zyr_jsonc_parse(text);
    const bool read = toDatum(json, function, out, error);
    json_object_put(json);
    return read;
}

// The datum as its JSON object, owned by the caller; null when it does not write.
json_object* toJsonObject(const Datum& datum)
{
    json_object* object = json_object_new_object();
    if (zyr_chain_net_tx_to_json(datum.tx, object) == 0)
        return object;
    json_object_put(object);
    return nullptr;
}

std::string toJson(const Datum& datum)
{
    json_object* object = toJsonObject(datum);
    std::string text;
    if (object) {
        const char* pretty = json_object_to_json_string_ext(object, JSON_C_TO_STRING_PRETTY);
        if (pretty)
            text = pretty;
    }
    json_object_put(object);
    return text;
}

// A wallet name becomes a file name on this machine or on the node: it must name a file in
// the wallets folder, never a path.
bool safeWalletName(const std::string& wallet, std::string& error)
{
    if (zyr_chain_wallet_name_is_safe(wallet.c_str()))
        return true;
    error = "Invalid wallet name '" + wallet + "': it must not be empty or contain a path separator or \"..\"";
    return false;
}

// The datum of `tx` with the wallet's sign item; false with `error` set (or empty when the
// sign item was refused).
template <class Tx>
bool signedDatum(const Tx& tx, const std::string& wallet, const std::string& walletPath, Datum& datum,
                 std::string& error)
{
    const char* function = "[ZyrAbstractTransactionCommand::signTx]";
    if (!safeWalletName(wallet, error))
        return false;
    zyr_enc_key_t* key = ZyrWalletInterface::getWalletKey(wallet, walletPath);
    if (!key) {
        error = "Failed to get wallet key for '" + wallet + "'";
        return false;
    }
    if (!toDatum(tx, function, datum, error)) {
        zyr_enc_key_delete(key);
        return false;
    }
    const int added = zyr_chain_datum_tx_add_sign_item(&datum.tx, key);
    zyr_enc_key_delete(key);
    return added >= 0;
}

}  // namespace

std::string ZyrAbstractTransactionCommand::addTsdSection(const std::string& tx, const ZyrJsonArray& tsdArray,
                                                         std::string& error)
{
    const char* function = "[ZyrAbstractTransactionCommand::addTsdSection]";
    Datum datum;
    if (!toDatum(tx, function, datum, error))
        return std::string();
    for (const ZyrJsonValue& element : tsdArray.elements()) {
        const ZyrJsonObject object = element.toObject();
        const std::string data = object.value("data").toString();
        const ZyrJsonValue type = object.value("type_tsd");
        const int typeNumber = type.isInt() || type.isDouble() || type.isBool() ? type.toInt(0) : 0;
        // An item the datum refuses (no data, or a datum already signed) is missing from the
        // result; the pipeline's count of data items reports the shortfall.
        zyr_chain_tx_tsd_t* item =
            zyr_chain_datum_tx_item_tsd_create(data.data(), static_cast<uint16_t>(typeNumber), data.size());
        if (item && zyr_chain_datum_tx_add_item(&datum.tx, item) < 0)
            ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << function << " TSD item not added (the transaction is signed)";
        free(item);
    }
    return toJson(datum);
}

std::string ZyrAbstractTransactionCommand::signTx(const std::string& tx, const std::string& wallet,
                                                  const std::string& walletPath, const std::string&, std::string& error)
{
    Datum datum;
    return signedDatum(tx, wallet, walletPath, datum, error) ? toJson(datum) : std::string();
}

json_object* ZyrAbstractTransactionCommand::signTxObject(json_object* tx, const std::string& wallet,
                                                         const std::string& walletPath, std::string& error)
{
    Datum datum;
    return signedDatum(tx, wallet, walletPath, datum, error) ? toJsonObject(datum) : nullptr;
}

std::string ZyrAbstractTransactionCommand::addSignSection(const std::string& tx, const std::string& wallet,
                                                          std::string& error)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(tx);
    if (doc.hasError() || !doc.isObject()) {
        error = "Invalid JSON";
        return std::string();
    }
    ZyrJsonObject object = doc.object();
    const ZyrJsonValue items = object.value("items");
    if (!items.isArray()) {
        error = "JSON structure validation failed: missing 'items' field";
        return std::string();
    }
    if (!safeWalletName(wallet, error))
        return std::string();
    ZyrJsonArray list = items.toArray();
    ZyrJsonObject sign;
    sign.insert("type", "sign");
    sign.insert("wallet", wallet);
    list.append(std::move(sign));
    object.insert("items", std::move(list));
    return ZyrJsonDocument(object).toJson(true);
}
