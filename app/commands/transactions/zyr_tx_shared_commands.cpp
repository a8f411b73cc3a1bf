// Shared funds: hold, refill, take and the co-signature of a pending take, composed
// in-process; see zyr_staking_transaction_commands.h.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_jsonc_parse.h"
#include "app/commands/transactions/zyr_staking_compose_calls.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_requests.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_enc_key.h"


#include <cstring>
#include <vector>

using Calls = ZyrStakingComposeCalls;

// Composes the locking of funds under several owners. The minimum of signatures and the list of
// owners are only required to be given here; both go on as text for the composition to read. The
// tag alone is optional.
std::string ZyrTxSharedHold::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string token = ZyrComposeFrame::text(params, "token");
    const std::string amount = ZyrComposeFrame::text(params, "amount");
    const std::string fee = ZyrComposeFrame::text(params, "fee");
    const std::string signsMinimum = ZyrComposeFrame::text(params, "signs_minimum");
    const std::string owners = ZyrComposeFrame::text(params, "verificator_addrs");
    const std::string tag = ZyrComposeFrame::text(params, "tag");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(token, "token") ||
        !frame.require(amount, "value") || !frame.require(fee, "fee") ||
        !frame.require(signsMinimum, "signs_minimum") || !frame.require(owners, "addrs") || !frame.connect(network))
        return std::string();

    // Kept in a local because the composition borrows the pointer from payer.get().
    const ZyrParsedAddress payer(walletAddress);
    // Apart from the node and the payer, every argument is a C string, so a changed order would
    // still compile. Compare it with the declaration when editing.
    return frame.finish(Calls::current().sharedHold(frame.node(network), payer.get(), token.c_str(), amount.c_str(),
                                                    fee.c_str(), signsMinimum.c_str(), owners.c_str(),
                                                    Calls::optional(tag)),
                        "Failed to create shared hold transaction");
}

// Adds funds to an existing shared output. No token is asked for: the caller names only the
// output's transaction hash, the amount and the fee.
std::string ZyrTxSharedRefill::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string amount = ZyrComposeFrame::text(params, "amount");
    const std::string fee = ZyrComposeFrame::text(params, "fee");
    const std::string shared = ZyrComposeFrame::text(params, "tx_hash");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(amount, "value") ||
        !frame.require(fee, "fee") || !frame.require(shared, "tx") || !frame.connect(network))
        return std::string();

    const ZyrParsedAddress payer(walletAddress);
    return frame.finish(
        Calls::current().sharedRefill(frame.node(network), payer.get(), amount.c_str(), fee.c_str(), shared.c_str()),
        "Failed to create shared refill transaction");
}

// Composes the spending of a shared output. One call may pay several receivers, so "addr" and
// "amount" are lists in text form.
std::string ZyrTxSharedTake::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string shared = ZyrComposeFrame::text(params, "tx_hash");
    const std::string receivers = ZyrComposeFrame::text(params, "addr");
    const std::string amounts = ZyrComposeFrame::text(params, "amount");
    const std::string fee = ZyrComposeFrame::text(params, "fee");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(shared, "tx") ||
        !frame.require(receivers, "to_addr") || !frame.require(amounts, "value") || !frame.require(fee, "fee") ||
        !frame.connect(network))
        return std::string();

    // The receivers pass as text: the composition pairs them with the amounts in list order.
    const ZyrParsedAddress creator(walletAddress);
    // The amounts come before the fee and the receivers after it. All three are C strings, so the
    // compiler would not notice a swap.
    return frame.finish(Calls::current().sharedTake(frame.node(network), creator.get(), shared.c_str(), amounts.c_str(),
                                                    fee.c_str(), receivers.c_str()),
                        "Failed to create shared take transaction");
}

namespace {

// Gives empty text if the conversion reports no length. The result is used in the node request and
// in the messages to the user.
std::string hexOf(const zyr_hash_fast_t& hash)
{
    char text[ZYR_HASH_FAST_STR_SIZE] = {0};
    return zyr_chain_hash_fast_to_hex_str(&hash, text) > 0 ? std::string(text) : std::string();
}

// Compares the raw bytes of the whole hash, so it tells equality only and gives no order.
bool sameHash(const zyr_hash_fast_t& a, const zyr_hash_fast_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// The hashes of the outputs a transaction text spends through conditional inputs; false when
// the text does not read as a transaction (its signatures verified, as a node reads it).
bool spentConditionalOutputs(const std::string& tx, std::vector<zyr_hash_fast_t>& spent)
{
    json_object* json = zyr_jsonc_parse(tx);
    zyr_chain_datum_tx_t* datum = nullptr;
    // Text that did not parse gets -1 without calling the reader, and so joins the failure path
    // below.
    const int rc = json ? zyr_chain_tx_datum_from_json(json, nullptr, nullptr, &datum, nullptr, nullptr) : -1;
    // json-c accepts null, so one release serves both outcomes.
    json_object_put(json);
    if (rc != 0 || !datum) {
        // The reader may have failed after setting datum, so the failure path releases it as well.
        zyr_chain_datum_tx_delete(datum);
        return false;
    }
    zyr_tx_walk(datum, [&](uint8_t* item, size_t, size_t) {
        if (*item == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND) {
            const auto* in = reinterpret_cast<const zyr_chain_tx_in_cond_t*>(item);
            // Several inputs can spend outputs of the same transaction. Inputs from A, B and A
            // leave only A and B in the list, so the node is asked about each hash once.
            bool known = false;
            for (const zyr_hash_fast_t& h : spent)
                known = known || sameHash(h, in->prev_hash);
            if (!known)
                spent.push_back(in->prev_hash);
        }
        return true;
    });
    // The hashes in spent are copies and remain valid once the transaction is gone.
    zyr_chain_datum_tx_delete(datum);
    return true;
}

// The public-key hash of the wallet that will sign: the key of its file when the wallet
// signs here, else the hash its address carries. The empty text with `error` set otherwise.
bool signerKeyHash(const CommandExecution::OperationContext& context, const ZyrJsonObject& params, zyr_hash_fast_t& out,
                   std::string& error)
{
    // When the key is used here, the hash is taken from the key itself and not from an address the
    // caller states.
    if (context.needsSign) {
        const std::string wallet = params.value("wallet").toString();
        // The name comes from the caller's parameters, so it is checked before it is used with the
        // wallet path to find a key.
        if (!zyr_chain_wallet_name_is_safe(wallet.c_str())) {
            error = "The signing wallet is not named; nothing was signed";
            return false;
        }
        zyr_enc_key_t* key = ZyrWalletInterface::getWalletKey(wallet, context.walletPath);
        // out is meaningful only when this is true. A key that was not found skips the hash call.
        const bool ok = key && zyr_enc_key_get_pkey_hash(key, &out) == 0;
        // The key is owned here and released before the outcome is looked at, so success and
        // failure both drop it.
        zyr_enc_key_delete(key);
        if (!ok)
            error = "The key of wallet '" + wallet + "' could not be read; nothing was signed";
        return ok;
    }
    // The address in the context is preferred; the parameter serves only when the context has
    // none.
    const std::string address =
        context.walletAddress.empty() ? params.value("wallet_address").toString() : context.walletAddress;
    const ZyrParsedAddress parsed(address);
    // Only a regular address is accepted as a source of the key hash. The null test must come
    // first, as the version is read through the same pointer.
    if (!parsed.get() || parsed.get()->addr_ver != ZYR_CHAIN_ADDR_VERSION_REGULAR) {
        error = "The signing wallet's address is not known; nothing was signed";
        return false;
    }
    // Copied by value, since parsed ends with this function.
    out = parsed.get()->hash;
    return true;
}

// Whether the node lists the key among the owners of the shared output `spent`: its
// shared-funds record names the owners by key hash and, for owners given by address, by
// address. False with `error` set when the record cannot be read or does not list the key.
bool listedAsOwner(const std::string& nodeUrl, const std::string& network, const zyr_hash_fast_t& spent,
                   const zyr_hash_fast_t& key, std::string& error)
{
    ZyrWalletSharedInfoRequest request;
    const Zyr::ZyrJsonResult raw =
        request.requestToNode({{"nodeUrl", nodeUrl}, {"network", network}, {"tx_hash", hexOf(spent)}});
    const ZyrJsonDocument doc(raw.value());
    // The record is the first element of "result", and the owners stand in its "take_verify"
    // object.
    const ZyrJsonObject record = doc.object().value("result").toArray().at(0).toObject();
    const ZyrJsonObject verify = record.value("take_verify").toObject();
    // An unreadable answer is refused like a negative one. "owner_hashes" must be present, though
    // it may be empty; "owner_addrs" may be missing.
    if (raw.text.empty() || !doc.isObject() || !verify.contains("owner_hashes")) {
        error =
            "The owners of the shared funds " + hexOf(spent) + " could not be read from the node; nothing was signed";
        return false;
    }
    const ZyrJsonArray hashes = verify.value("owner_hashes").toArray();
    const ZyrJsonArray addresses = verify.value("owner_addrs").toArray();
    for (const ZyrJsonValue& owner : hashes.elements()) {
        zyr_hash_fast_t h;
        // h is uninitialised until the conversion returns 0, so the comparison must stay second.
        // An entry that does not convert is passed over and the next one is tried.
        if (zyr_chain_hash_fast_from_str(owner.toString().c_str(), &h) == 0 && sameHash(h, key))
            return true;
    }
    // An owner given by address matches when the hash inside the address equals the key hash.
    for (const ZyrJsonValue& owner : addresses.elements()) {
        const ZyrParsedAddress a(owner.toString());
        if (a.get() && a.get()->addr_ver == ZYR_CHAIN_ADDR_VERSION_REGULAR && sameHash(a.get()->hash, key))
            return true;
    }
    // Reached when neither list holds the key, so the default answer is a refusal.
    error = "The signing wallet is not an owner of the shared funds " + hexOf(spent) + "; nothing was signed";
    return false;
}

}  // namespace

// Fetches the pending take, checks it, and returns it only when every check has passed. The steps
// depend on each other: the text must be read to learn which outputs it spends, and the signer's
// key hash must be known before the owners are compared. Any failure returns empty text.
std::string ZyrTxSharedSign::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string takeHash = ZyrComposeFrame::text(params, "tx_hash");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") || !frame.require(takeHash, "tx_in_hash") ||
        !frame.connect(network))
        return std::string();

    // The label given to finish is for a composition that fails; the checks below report their own
    // reasons.
    const std::string take = frame.finish(Calls::current().sharedWithoutSign(frame.node(network), takeHash.c_str()),
                                          "Failed to create shared sign transaction");
    if (take.empty())
        return std::string();

    // The pending take is whatever the node's mempool holds under that hash: it is signed only
    // when it reads as a transaction and every shared output it spends lists the signing
    // wallet among its owners, as the node's ledger records them.
    std::vector<zyr_hash_fast_t> spent;
    if (!spentConditionalOutputs(take, spent)) {
        frame.fail("The pending transaction " + takeHash + " from the node could not be read; nothing was signed");
        return std::string();
    }
    // This test must precede the owner loop: with an empty list the loop would run zero times and
    // the take would pass with no owner checked.
    if (spent.empty()) {
        frame.fail("The pending transaction " + takeHash + " spends no shared funds; nothing was signed");
        return std::string();
    }
    zyr_hash_fast_t key;
    std::string reason;
    // key is filled only on success, so it must not be read after a false result.
    if (!signerKeyHash(m_operationContext, params, key, reason)) {
        frame.fail(reason);
        return std::string();
    }
    // One failed output refuses the whole take. A wallet that owns the first of two outputs but
    // not the second gets the reason for the second and no transaction.
    for (const zyr_hash_fast_t& output : spent)
        if (!listedAsOwner(m_operationContext.nodeUrl, network, output, key, reason)) {
            frame.fail(reason);
            return std::string();
        }
    // The very text that was checked is returned, not a second copy fetched from the node, which
    // could differ by then.
    return take;
}
