/*
 * Arbitrage recognition and checks; transaction membership of an address.
 */
#include "chain/common/zyr_chain_arbitrage.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_pkey.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Recognises transactions that carry an arbitrage marker, finds the token they concern and checks
// them against that token's owner keys and the network's fee address; it also matches transactions
// to an address and passes a network's transactions to a callback. Most functions hand zyr_tx_walk
// a lambda that returns true to go on and false to stop, and leave the answer in captured
// variables. The authorisation check runs the output check as its last step. The only state kept
// between calls is a per-thread ticker buffer.
#define LOG_TAG "zyr_chain_arbitrage"

namespace {

// The 77-byte address of a plain output, or NULL for other items.
const zyr_chain_addr_t *s_out_addr(const uint8_t *item)
{
    // The result points into the item, so it lives no longer than the transaction. The caller must
    // pass an item that holds the whole address: for an OUT item that is 33 + 77 = 110 bytes.
    switch (item[0]) {
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD: return (const zyr_chain_addr_t *)(item + 16);
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT: return (const zyr_chain_addr_t *)(item + 33);
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: return (const zyr_chain_addr_t *)(item + 44);
    default: return nullptr;
    }
}

bool s_addr_eq(const zyr_chain_addr_t *a, const zyr_chain_addr_t *b) { return !memcmp(a, b, ZYR_CHAIN_ADDR_SIZE); }

} // namespace

extern "C" {

bool zyr_chain_arbitrage_tx_is_arbitrage(const zyr_chain_datum_tx_t *tx)
{
    if (!tx || !tx->header.tx_items_size)
        return false;
    bool found = false, seen_data = false;
    bool whole = zyr_tx_walk(tx, [&](uint8_t *item, size_t size, size_t) {
        if (item[0] != ZYR_CHAIN_TX_ITEM_TYPE_TSD)
            return true;
        seen_data = true;
        const uint8_t *data = item + 16;
        // The subtraction is unsigned, so it relies on the walk giving TSD items of at least 16
        // bytes.
        size_t room = size - 16;
        // One item can hold several records back to back. The size check below keeps off at or
        // under room, so room - off cannot wrap.
        for (size_t off = 0; room - off >= ZYR_TSD_HEADER_SIZE;) {
            zyr_tsd_t head;
            // Copied out because a record can start at any byte offset, where a direct struct read
            // could be misaligned.
            memcpy(&head, data + off, ZYR_TSD_HEADER_SIZE);
            if (head.type == ZYR_CHAIN_ARBITRAGE_TSD_TYPE) {
                found = true;
                return false;
            }
            // Compared by subtraction so that a huge declared size cannot overflow a sum. The
            // break gives up on this item only; the walk goes on to the next.
            if (head.size > room - off - ZYR_TSD_HEADER_SIZE)
                break;
            off += ZYR_TSD_HEADER_SIZE + head.size;
        }
        return true;
    });
    // Tested before whole, because a hit stops the walk early and must not be reported as a
    // malformed transaction.
    if (found)
        return true;
    if (!whole) {
        log_it(ZYR_LOG_ERROR, "Zero item size in TX");
        return false;
    }
    if (seen_data)
        log_it(ZYR_LOG_DEBUG, "TX has TSD item but no arbitrage marker found");
    return false;
}

const char *zyr_chain_arbitrage_tx_get_token_ticker(const zyr_chain_net_view_t *net, const zyr_chain_datum_tx_t *tx)
{
    // The returned ticker lives here: a later successful call on the same thread overwrites it, so
    // callers copy what they keep. At most 9 characters are copied, and the cleared tenth byte
    // ends the string.
    static thread_local char s_ticker[10];
    if (!net || !tx)
        return nullptr;
    const char *found = nullptr;
    zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
        const char *ticker = nullptr;
        if (item[0] == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT) {
            auto *o = (const zyr_chain_tx_out_ext_t *)item;
            // A native-token output to the fee address is taken as the fee and does not name the
            // token. With outputs "native to fee address, then TKN", the result is TKN; if there
            // are only such fee outputs, it is NULL.
            bool fee = s_addr_eq(&o->addr, &net->fee_addr) && net->native_ticker &&
                       !strncmp(o->token, net->native_ticker, ZYR_CHAIN_TICKER_SIZE_MAX);
            if (!fee)
                ticker = o->token;
        } else if (item[0] == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD) {
            ticker = ((const zyr_chain_tx_out_std_t *)item)->token;
        }
        if (ticker && *ticker) {
            memset(s_ticker, 0, sizeof(s_ticker));
            memcpy(s_ticker, ticker, strnlen(ticker, sizeof(s_ticker) - 1));
            found = s_ticker;
            return false;
        }
        return true;
    });
    return found;
}

// Returns 0 when allowed, ZYR_CHAIN_ARBITRAGE_NEED_MORE_SIGNS when some but too few owner
// signatures are found, and -1 for every other refusal.
int zyr_chain_arbitrage_tx_check_auth(const zyr_chain_net_view_t *net, const zyr_chain_datum_tx_t *tx,
                                      const zyr_chain_token_entry_t *token)
{
    if (!net || !tx || !token) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments for arbitrage auth check");
        return -1;
    }
    if (token->flags & 0x10) {
        log_it(ZYR_LOG_WARNING,
               "Arbitrage transactions disabled for token %s (UTXO_ARBITRAGE_TX_DISABLED flag is set)", token->ticker);
        return -1;
    }
    log_it(ZYR_LOG_DEBUG, "Arbitrage transactions allowed for token %s (UTXO_ARBITRAGE_TX_DISABLED flag is not set, flags=0x%08X)",
           token->ticker, token->flags);
    int count = 0;
    zyr_list_t *signs = zyr_chain_datum_tx_items_get(tx, ZYR_CHAIN_TX_ITEM_TYPE_SIG, &count);
    if (!signs) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX has no signatures");
        return -1;
    }
    const bool same = net->native_ticker && !strncmp(net->native_ticker, token->ticker, sizeof(token->ticker));
    log_it(ZYR_LOG_DEBUG, "Arbitrage TX for token %s: fee_token=%s, same_as_arbitrage=%d", token->ticker,
           net->native_ticker ? net->native_ticker : "NULL", (int)same);

    // Owner key hashes, taken once.
    size_t owners = token->auth_pkeys ? token->auth_pkeys_count : 0;
    // At least one element is requested, so NULL means a failed allocation even without owners.
    // Both loops are then skipped, valid stays 0 and the transaction is refused.
    zyr_hash_fast_t *owner_hashes = (zyr_hash_fast_t *)calloc(owners ? owners : 1, sizeof(zyr_hash_fast_t));
    bool *owner_ok = (bool *)calloc(owners ? owners : 1, sizeof(bool));
    // owner_ok keeps a missing or unhashable key from being compared through its zeroed hash.
    for (size_t i = 0; owner_hashes && owner_ok && i < owners; i++)
        owner_ok[i] = token->auth_pkeys[i] && zyr_pkey_get_hash(token->auth_pkeys[i], &owner_hashes[i]);

    size_t valid = 0, index = 0;
    // index advances in the loop header, so it stays the signature's position even when an
    // unreadable one is skipped.
    for (zyr_list_t *l = signs; l && owner_hashes && owner_ok; l = l->next, index++) {
        const zyr_sign_t *sign = zyr_chain_datum_tx_item_sign_get_sig((const zyr_chain_tx_sign_t *)l->data);
        zyr_pkey_t *pkey = sign ? zyr_pkey_get_from_sign(sign) : nullptr;
        zyr_hash_fast_t h;
        if (!pkey || !zyr_pkey_get_hash(pkey, &h)) {
            free(pkey);
            continue;
        }
        free(pkey);
        // When the fee token differs, the first signature is the wallet's and never counts. With
        // signatures wallet, A, B, owners A and B and a threshold of 2, valid ends at 2; without B
        // it ends at 1 and more signatures are asked for.
        if (!same && index == 0) {
            log_it(ZYR_LOG_DEBUG, "Skipping first signature (wallet) for arbitrage auth: fee_token=%s != arbitrage_token=%s",
                   net->native_ticker ? net->native_ticker : "NULL", token->ticker);
            continue;
        }
        for (size_t i = 0; i < owners; i++)
            if (owner_ok[i] && !memcmp(&h, &owner_hashes[i], sizeof(h))) {
                valid++;
                log_it(ZYR_LOG_DEBUG, "Signature #%zu is from token owner (total valid: %zu)", index, valid);
                break;
            }
    }
    free(owner_hashes);
    free(owner_ok);
    zyr_list_free(signs);
    // Kept apart from the threshold test, so one owner signature is needed even if
    // auth_signs_valid is 0.
    if (!valid) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX for token %s not signed by token owner", token->ticker);
        return -1;
    }
    if (valid < token->auth_signs_valid) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX for token %s requires %zu owner signatures, found %zu", token->ticker,
               token->auth_signs_valid, valid);
        return ZYR_CHAIN_ARBITRAGE_NEED_MORE_SIGNS;
    }
    if (zyr_chain_arbitrage_tx_check_outputs(net, tx, token)) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX for token %s has outputs to non-fee addresses", token->ticker);
        return -1;
    }
    return 0;
}

int zyr_chain_arbitrage_tx_check_outputs(const zyr_chain_net_view_t *net, const zyr_chain_datum_tx_t *tx,
                                         const zyr_chain_token_entry_t *token)
{
    if (!net || !tx || !token) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments for arbitrage outputs check");
        return -1;
    }
    if (zyr_chain_addr_is_blank(&net->fee_addr)) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX for token %s rejected: network has no fee address configured", token->ticker);
        return -1;
    }
    zyr_chain_addr_str_t fee_text = zyr_chain_addr_to_str_static_(&net->fee_addr);
    log_it(ZYR_LOG_DEBUG, "Validating arbitrage TX outputs against fee address: %s", fee_text.s);
    int result = 0;
    zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
        if (!zyr_tx_item_is_out(item[0]) || item[0] == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND)
            return true;
        const zyr_chain_addr_t *a = s_out_addr(item);
        if (!a) {
            log_it(ZYR_LOG_WARNING, "Unknown output type 0x%02X in arbitrage TX", item[0]);
            return true;
        }
        // The first output to another address settles the result and ends the walk.
        if (!s_addr_eq(a, &net->fee_addr)) {
            log_it(ZYR_LOG_WARNING, "Arbitrage TX for token %s rejected: output to %s (NOT fee address %s)",
                   token->ticker, zyr_chain_addr_to_str_static_(a).s, fee_text.s);
            result = -1;
            return false;
        }
        return true;
    });
    if (!result)
        log_it(ZYR_LOG_INFO, "✓ Arbitrage TX for token %s: all outputs directed to fee address", token->ticker);
    return result;
}

bool zyr_chain_tx_belongs_to_addr(const zyr_chain_datum_tx_t *tx, const zyr_chain_addr_t *addr)
{
    if (!tx || !addr)
        return false;
    for (uint8_t type : {ZYR_CHAIN_TX_ITEM_TYPE_OUT, ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD}) {
        bool match = false;
        zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
            // The type test must come first: s_out_addr gives NULL for other items, and memcmp
            // would then read through it.
            match = item[0] == type && s_addr_eq(s_out_addr(item), addr);
            return !match;
        });
        if (match)
            return true;
    }
    bool match = false;
    zyr_tx_walk(tx, [&](uint8_t *item, size_t size, size_t) {
        if (item[0] != ZYR_CHAIN_TX_ITEM_TYPE_SIG)
            return true;
        auto *s = (const zyr_chain_tx_sign_t *)item;
        const zyr_sign_t *sign = zyr_chain_datum_tx_item_sign_get_sig(s);
        zyr_chain_addr_t a;
        // The declared signature must fit its item: with size 100, a sig_size of 92 passes and 93
        // does not. The address is built for addr's own network, so the comparison depends on the
        // signer's key and not on a differing network id.
        if (sign && s->sig_size + 8u <= size && !zyr_chain_addr_fill_from_sign(&a, sign, addr->net_id))
            match = s_addr_eq(&a, addr);
        return !match;
    });
    return match;
}

void zyr_chain_net_get_tx_all(const zyr_chain_net_view_t *net, int search_type, zyr_chain_net_tx_callback_t callback,
                              void *user_data)
{
    if (!net || !callback || !net->tx_for_each)
        return;
    zyr_chain_net_tx_source_t source;
    // Two search types share the ledger source; an unknown one returns without calling back.
    switch (search_type) {
    case ZYR_CHAIN_NET_TX_SEARCH_TYPE_MEMPOOL:
    case ZYR_CHAIN_NET_TX_SEARCH_TYPE_CELL_UNSPENT: source = ZYR_CHAIN_NET_TX_SOURCE_LEDGER; break;
    case ZYR_CHAIN_NET_TX_SEARCH_TYPE_LEDGER_UNSPENT: source = ZYR_CHAIN_NET_TX_SOURCE_LEDGER_UNSPENT; break;
    case ZYR_CHAIN_NET_TX_SEARCH_TYPE_BLOCKS: source = ZYR_CHAIN_NET_TX_SOURCE_CHAINS; break;
    default: return;
    }
    // The lambda captures nothing so that it can convert to a plain function pointer; its data
    // travels through the user pointer instead. ctx is on the stack, so tx_for_each must finish
    // with it before returning.
    struct ctx_t {
        const zyr_chain_net_view_t *net;
        zyr_chain_net_tx_callback_t callback;
        void *user_data;
    } ctx = {net, callback, user_data};
    net->tx_for_each(
        net->ledger, source,
        [](const zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *hash, void *user) {
            auto *c = (ctx_t *)user;
            c->callback(c->net, tx, hash, c->user_data);
            return true;
        },
        &ctx);
}

} // extern "C"
