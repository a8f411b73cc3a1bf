/*
 * Small tests that several ledger checks share: the hard accept list, PoA signatures (and
 * the key-to-signature comparison behind them), the owner of a conditional chain, and
 * whether a token lets an address send or receive.
 *
 * The hard accept list is fixed at creation, so it is read without a lock; the address test
 * reads the token's lists under whatever lock its caller holds.
 */
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

// Answers yes-or-no questions for the ledger's checks, mostly by comparing keys, hashes or
// addresses byte by byte. Signature tests take the first sign item of a transaction and match its
// public key against the network's PoA keys or against the owner's signature. The owner of a
// conditional output is found by going back to the first transaction of its chain. The address
// test picks one of four token lists from the flags and the direction, and counts only entries
// already in force at blockchain time.
#define LOG_TAG "zyr_ledger"

using namespace zyr_ledger_detail;

// Scans the list from the start and returns the first entry with this hash, or null. The pointer
// leads into the ledger's own list, so the caller must not free it.
const zyr_ledger_hal_item_t *zyr_ledger_pvt_check_hal(zyr_ledger_t *ledger, const zyr_hash_fast_t *datum_hash)
{
    if (!ledger || !datum_hash)
        return nullptr;
    for (const zyr_ledger_hal_item_t &l_entry : ledger->priv->hard_accept_list)
        if (!memcmp(l_entry.hash.raw, datum_hash->raw, sizeof l_entry.hash.raw)) {
            if (zyr_ledger_pvt_debug_more())
                log_it(ZYR_LOG_MSG, "Datum %s is whitelisted", hash_text(*datum_hash).c_str());
            return &l_entry;
        }
    return nullptr;
}

int zyr_ledger_pvt_pkey_kind_to_key_type(uint16_t kind)
{
    switch (kind) {
    case ZYR_PKEY_TYPE_SIGN_BLISS: return ZYR_ENC_KEY_TYPE_SIG_BLISS;
    case ZYR_PKEY_TYPE_SIGN_TESLA: return ZYR_ENC_KEY_TYPE_SIG_TESLA;
    case ZYR_PKEY_TYPE_SIGN_DILITHIUM: return ZYR_ENC_KEY_TYPE_SIG_DILITHIUM;
    case ZYR_PKEY_TYPE_SIGN_PICNIC: return ZYR_ENC_KEY_TYPE_PICNIC;
    case ZYR_PKEY_TYPE_SIGN_FALCON: return ZYR_ENC_KEY_TYPE_SIG_FALCON;
    case ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS: return ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS;
    case ZYR_PKEY_TYPE_SIGN_ECDSA: return ZYR_ENC_KEY_TYPE_SIG_ECDSA;
    case ZYR_PKEY_TYPE_SIGN_SHIPOVNIK: return ZYR_ENC_KEY_TYPE_SIG_SHIPOVNIK;
    case ZYR_PKEY_TYPE_MULTI_CHAINED: return ZYR_ENC_KEY_TYPE_MULTI_CHAINED;
    default: return -1;
    }
}

// Returns 0 for the same key, 1 for a different one and -1 for a null argument. As a match is 0,
// test the result with == 0 and not as a truth value.
int zyr_ledger_pvt_pkey_sign_compare(const zyr_pkey_t *pkey, const zyr_sign_t *sign)
{
    if (!pkey || !sign) {
        log_it(ZYR_LOG_CRITICAL, "Invalid argument");
        return -1;
    }
    int l_key_type = zyr_ledger_pvt_pkey_kind_to_key_type(pkey->header.type);
    // Key and signature number their types differently, so both are converted to the encryption
    // key type first. An unknown kind gives -1 and is rejected before the comparison.
    if (l_key_type < 0 || l_key_type != (int)zyr_sign_type_to_key_type(sign->header.type))
        return 1;
    uint64_t l_size = 0;
    const uint8_t *l_bytes = zyr_sign_get_pkey(sign, &l_size);
    // The sizes must be equal before memcmp runs, so neither buffer is read beyond its stated
    // length. A signature that yields no key bytes counts as different.
    return l_bytes && l_size == pkey->header.size && !memcmp(l_bytes, pkey->pkey, l_size) ? 0 : 1;
}

namespace {

// The signature of the transaction's first sign item, or NULL.
const zyr_sign_t *s_first_sign(const zyr_chain_datum_tx_t *a_tx)
{
    auto *l_item = (const zyr_chain_tx_sign_t *)zyr_chain_datum_tx_item_get_nth(a_tx, ZYR_CHAIN_TX_ITEM_TYPE_SIG, 0);
    return l_item ? zyr_chain_datum_tx_item_sign_get_sig(l_item) : nullptr;
}

} // namespace

bool zyr_ledger_tx_poa_signed(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx)
{
    if (!ledger || !tx || !ledger->net)
        return false;
    const zyr_sign_t *l_sign = s_first_sign(tx);
    if (!l_sign)
        return false;
    // Empty slots are skipped here; passing one on would write a critical log line for each. One
    // matching key is enough.
    for (size_t i = 0; i < ledger->net->poa_keys_count; i++)
        if (ledger->net->poa_keys[i] && zyr_ledger_pvt_pkey_sign_compare(ledger->net->poa_keys[i], l_sign) == 0)
            return true;
    return false;
}

bool zyr_ledger_check_condition_owner(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash,
                                      zyr_chain_tx_out_cond_subtype_t cond_subtype, uint32_t out_idx,
                                      const zyr_sign_t *owner_sign)
{
    (void)out_idx;
    if (!ledger || !tx_hash || !owner_sign) {
        zyr_log_sanity();
        return false;
    }
    zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(ledger, tx_hash, nullptr, false);
    if (!l_tx) {
        log_it(ZYR_LOG_ERROR, "Can't find tx %s", hash_text(*tx_hash).c_str());
        return false;
    }
    // The output must exist before the chain is searched. For SRV_DEX this also means that the
    // search answers from the transaction's own output and does not go through its inputs.
    if (!zyr_chain_datum_tx_out_cond_get(l_tx, cond_subtype, nullptr)) {
        log_it(ZYR_LOG_ERROR, "Can't find owner for tx %s", hash_text(*tx_hash).c_str());
        return false;
    }
    zyr_hash_fast_t l_first = zyr_ledger_get_first_chain_tx_hash_ex(ledger, l_tx, cond_subtype, nullptr);
    static const zyr_hash_fast_t s_blank = {};
    zyr_chain_datum_tx_t *l_owner_tx = l_tx;
    // A blank first hash leaves the transaction itself as the owner's, as with a DEX order whose
    // root is blank. Otherwise the signature is taken from the first transaction of the chain.
    if (memcmp(&l_first, &s_blank, sizeof s_blank)) {
        l_owner_tx = zyr_ledger_tx_find_datum_by_hash(ledger, &l_first, nullptr, false);
        if (!l_owner_tx) {
            log_it(ZYR_LOG_ERROR, "Can't find owner tx %s", hash_text(l_first).c_str());
            return false;
        }
    }
    const zyr_sign_t *l_sign = s_first_sign(l_owner_tx);
    if (!l_sign) {
        log_it(ZYR_LOG_ERROR, "Can't find signature for tx %s", hash_text(l_first).c_str());
        return false;
    }
    return zyr_sign_compare_pkeys(owner_sign, l_sign);
}

namespace {

// An entry counts from its added_time onwards: at blockchain time 1000, one added at 1000 matches
// and one added at 1001 does not yet.
bool s_listed(zyr_ledger_t *a_ledger, const addr_list_t &a_list, const zyr_chain_addr_t *a_addr)
{
    uint64_t l_now = zyr_ledger_get_blockchain_time(a_ledger);
    for (const zyr_ledger_token_addr_entry_t &e : a_list)
        if (!memcmp(&e.addr, a_addr, sizeof e.addr) && e.added_time <= l_now)
            return true;
    return false;
}

} // namespace

// The flags are tested in a fixed order: free, allow list, block list, and with none of them set
// the address passes. A blank address passes before any flag is read.
int zyr_ledger_pvt_addr_check(zyr_ledger_t *ledger, const zyr_ledger_token_item_t *token,
                              const zyr_chain_addr_t *addr, bool receive)
{
    if (!token || !addr || !ledger) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_ledger_addr_check", __LINE__, c_error_sanity_check);
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    if (zyr_chain_addr_is_blank(addr))
        return ZYR_LEDGER_TX_CHECK_OK;
    const uint32_t f = token->flags;
    const uint32_t l_free = receive ? 0x08 : 0x04, l_allow = receive ? 0xA0 : 0x0A, l_block = receive ? 0x140 : 0x14;
    const addr_list_t &l_allow_list = receive ? token->tx_recv_allow : token->tx_send_allow;
    const addr_list_t &l_block_list = receive ? token->tx_recv_block : token->tx_send_block;
    if (f & l_free)
        return ZYR_LEDGER_TX_CHECK_OK;
    // The allow list takes precedence when both kinds of bits are set. Sending with flags 0x12
    // hits 0x0A through bit 0x02, so an unlisted address is forbidden and the block list is not
    // read. With flags 0x10 alone, only the block list decides.
    if (f & l_allow)
        return s_listed(ledger, l_allow_list, addr) ? ZYR_LEDGER_TX_CHECK_OK : ZYR_LEDGER_CHECK_ADDR_FORBIDDEN;
    if (f & l_block)
        return s_listed(ledger, l_block_list, addr) ? ZYR_LEDGER_CHECK_ADDR_FORBIDDEN : ZYR_LEDGER_TX_CHECK_OK;
    return ZYR_LEDGER_TX_CHECK_OK;
}
