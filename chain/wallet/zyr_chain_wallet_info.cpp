/*
 * The wallet's description as JSON: protection state, signature types,
 * public-key hash and, per network of the view, the address and its tokens.
 * Member order: "inf_correct", "status", "signs", "pkey_hash", "networks".
 */
#include "chain/wallet/zyr_chain_wallet_internal.h"
#include "chain/wallet/zyr_chain_wallet_net.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_math_convert.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Opens a wallet by name and folder, turns what it finds into one JSON tree and closes the wallet
// again before returning. The entry point at the end fills the top-level members and calls the
// helpers for the rest; the network part asks the registered view for tickers, balances and
// descriptions, and calls the token helper once per network that yields an address. A wallet that
// does not open still gives an object, with at most a status in it. Subtrees are filled first and
// then handed to their parent through one helper.
#define LOG_TAG "zyr_chain_wallet"

namespace {

// Puts child into parent (under key, or appended when key is NULL) and drops the
// child's handle, which the tree does not take.
void s_adopt(zyr_json_t *parent, const char *key, zyr_json_t *child)
{
    // A null child is skipped, so a token list that could not be allocated leaves its network with
    // "addr" and no "tokens".
    if (!child)
        return;
    if (key)
        zyr_json_object_add_object(parent, key, child);
    else
        zyr_json_array_add(parent, child);
    zyr_json_object_free(child);
}

// Signature type names of the slots in order, ", "-joined; an empty slot shows as
// "UNDEFINED" without being touched.
std::string s_signs(const zyr_chain_wallet_t *wallet)
{
    std::string out;
    size_t count = zyr_chain_wallet_get_certs_number(wallet);
    for (size_t i = 0; i < count; i++) {
        const zyr_cert_t *cert = zyr_chain_wallet_get_cert(wallet, i);
        const char *name = cert && cert->enc_key
                               ? zyr_sign_type_to_str(zyr_sign_type_from_key_type(cert->enc_key->type))
                               : "UNDEFINED";
        // The separator goes before every name but the first: three slots with the middle one
        // empty read "A, UNDEFINED, B".
        if (i)
            out += ", ";
        out += name;
    }
    return out;
}

std::string s_hash_hex(const zyr_hash_fast_t &hash)
{
    // Room for "0x", two digits per byte and the terminator.
    char buf[2 + 2 * sizeof hash + 1];
    memcpy(buf, "0x", 2);
    const auto *bytes = (const uint8_t *)&hash;
    // Each call writes two digits and a NUL that the next call overwrites; the last NUL fills the
    // final byte of buf. Bytes 0A FF come out as "0x0AFF".
    for (size_t i = 0; i < sizeof hash; i++)
        snprintf(buf + 2 + 2 * i, 3, "%02X", bytes[i]);
    return buf;
}

zyr_json_t *s_tokens(const zyr_chain_wallet_net_view_t *view, uint64_t net_id, const zyr_chain_addr_t *addr)
{
    zyr_json_t *tokens = zyr_json_array_new();
    if (!tokens)
        return nullptr;
    size_t count = 0;
    char **tickers = view->tickers(net_id, addr, &count);
    // The ticker array and its strings are freed here, so each string is released even when its
    // token object could not be made. A null array gives an empty list.
    for (size_t i = 0; tickers && i < count; i++) {
        zyr_json_t *token = zyr_json_object_new();
        if (token) {
            uint256_t balance = view->balance(net_id, addr, tickers[i]);
            const char *coins = nullptr;
            const char *mivanto = zyr_uint256_to_char(balance, &coins);
            zyr_json_object_add_string(token, "ticker", tickers[i]);
            if (const char *desc = view->token_description(net_id, tickers[i]))
                zyr_json_object_add_string(token, "description", desc);
            else
                zyr_json_object_add_null(token, "description");
            zyr_json_object_add_string(token, "coins", coins ? coins : "0.0");
            zyr_json_object_add_string(token, "mivanto", mivanto ? mivanto : "0");
            s_adopt(tokens, nullptr, token);
        }
        free(tickers[i]);
    }
    free(tickers);
    return tokens;
}

zyr_json_t *s_networks(const zyr_chain_wallet_t *wallet)
{
    zyr_json_t *nets = zyr_json_object_new();
    if (!nets)
        return nullptr;
    const zyr_chain_wallet_net_view_t *view = zyr_wallet_detail::net_view();
    // With no view registered the member is still present, as an empty object.
    if (!view)
        return nets;
    for (const zyr_chain_wallet_net_t &net : zyr_wallet_detail::networks()) {
        zyr_chain_addr_t *addr = zyr_chain_wallet_get_addr(wallet, net.id);
        zyr_json_t *entry = zyr_json_object_new();
        if (addr && entry) {
            zyr_json_object_add_string(entry, "addr", zyr_chain_addr_to_str_static_(addr).s);
            s_adopt(entry, "tokens", s_tokens(view, net.id, addr));
            s_adopt(nets, net.name, entry);
        } else {
            zyr_json_object_free(entry);
        }
        // The address is allocated per network and is released on both branches.
        free(addr);
    }
    return nets;
}

} // namespace

extern "C" {

zyr_json_t *zyr_chain_wallet_info_to_json(const char *name, const char *folder)
{
    zyr_json_t *info = zyr_json_object_new();
    if (!info)
        return nullptr;
    unsigned int err = 0;
    zyr_chain_wallet_t *wallet = zyr_chain_wallet_open(name, folder, &err);
    if (!wallet) {
        // The file reader reports the locked code for a password wallet opened without a password.
        // If no code was set, the object stays empty.
        if (err)
            zyr_json_object_add_string(info, "status",
                                       err == ZYR_CHAIN_WALLET_ERR_LOCKED ? "protected-inactive" : "invalid");
        return info;
    }
    const char *check = zyr_chain_wallet_check_sign(wallet);
    zyr_json_object_add_string(info, "inf_correct", *check ? check : "correct");
    zyr_json_object_add_string(info, "status",
                               wallet->flags & ZYR_CHAIN_WALLET_FLAG_PROTECTED ? "protected-active" : "unprotected");
    zyr_json_object_add_string(info, "signs", s_signs(wallet).c_str());
    zyr_hash_fast_t hash = {};
    // A failed call may leave the hash partly written, so it is cleared and shows as all zeros.
    if (zyr_chain_wallet_get_pkey_hash(wallet, &hash) != 0)
        memset(&hash, 0, sizeof hash);
    zyr_json_object_add_string(info, "pkey_hash", s_hash_hex(hash).c_str());
    s_adopt(info, "networks", s_networks(wallet));
    // Closed only after the last helper that reads the wallet's certificates.
    zyr_chain_wallet_close(wallet);
    return info;
}

} // extern "C"
