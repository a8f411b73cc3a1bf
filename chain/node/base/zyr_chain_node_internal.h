// Internal to the node-side chain layer: small helpers its files share (namespace zyr_node).
#pragma once

#include <stdarg.h>

#include <string>
#include <vector>

#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"

struct json_object;
typedef struct zyr_chain_datum_tx zyr_chain_datum_tx_t;
typedef struct zyr_chain_addr zyr_chain_addr_t;
typedef struct zyr_chain_tx_out_cond zyr_chain_tx_out_cond_t;
typedef struct zyr_chain_net zyr_chain_net_t;

namespace zyr_node {

// "0x" and 64 upper-case hexadecimal digits.
std::string hash_hex(const zyr_hash_fast_t &hash);
// Logs the text at error level and adds {"code", "message"} to the reply array (may be NULL);
// returns the code.
int reply_verror(json_object *reply, int code, const char *format, va_list args);
// The same with the format's arguments in place.
int reply_error(json_object *reply, int code, const char *format, ...) __attribute__((format(printf, 3, 4)));

// The public-key hash of the transaction's n-th (0-based) signer; false when it has none.
bool tx_signer_hash(const zyr_chain_datum_tx_t *tx, int n, zyr_hash_fast_t *out);

// Whether two conditional outputs are the same bytes (or the same item).
bool same_cond(const zyr_chain_tx_out_cond_t *a, const zyr_chain_tx_out_cond_t *b);

// What an order output (exchange or DEX) asks of a buyer.
struct order_terms {
    bool has_rate;           // a non-zero rate
    std::string buy_token;   // what the seller is paid in
    const zyr_chain_addr_t *seller;
    uint256_t rate;
    uint64_t sell_net = 0, buy_net = 0;  // the networks of the pair, where the order names them
};
// The sum the transaction pays the address in the ticker; a plain "out", which names no ticker,
// pays the one the ledger gives it (held: the tickers of the outputs by output number, as the
// ledger's check gives them; none past its end); a sum past 2^256 stops at the maximum.
uint256_t tx_paid(const zyr_chain_datum_tx_t *tx, const std::vector<std::string> &held, const char *ticker,
                  const zyr_chain_addr_t *addr);
} // namespace zyr_node
