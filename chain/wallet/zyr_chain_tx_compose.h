/*
 * In-process transaction composition: the wallet asks a node's command server for the facts
 * a transaction needs (unspent outputs, the network fee, ...), builds the unsigned transaction
 * itself and hands back a reply object holding the transaction's JSON form or an "errors"
 * array of {"code", "message"} entries.
 *
 * A composition call runs on its caller's thread and blocks it for each node request (up to
 * the request wait, 60 s by default). Calls share no state: each owns its context, its reply
 * and its transaction. Node requests travel as JSON-RPC bodies over plain HTTP to the
 * context's node address and port; every text inserted into a body is JSON-escaped, and a
 * command word holding ";" (which would smuggle extra words into the node's command line)
 * is refused before anything is sent.
 *
 * A reply is a success only when it holds no "errors" (zyr_chain_tx_compose_reply_ok).
 */
#pragma once
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_datum_tx.h"
#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Where a composition asks, the leading argument of every composer: the network (its id, name
 * and native ticker) and the node (host, port, and the certificate name that selects the
 * encrypted node channel, or NULL). The texts are borrowed from the caller for the call; a
 * composer's "NULL when net_name ... is missing" names these fields. Given no record, a
 * composer sends nothing and answers as it does for a missing field. */
typedef struct zyr_chain_tx_compose_node {
    uint64_t net_id;
    const char *net_name;
    const char *native_ticker;
    const char *url; /* the node's host, "https://host" for TLS */
    uint16_t port;
    const char *cert_name;
    /* The network fee the user approved, in mivanto ("0" for none), or NULL for no check: a
     * node that asks another fee than this one gets nothing composed (the reply's error
     * -30 names the node's fee), so no fee is ever paid that the approval did not show. */
    const char *approved_net_fee;
} zyr_chain_tx_compose_node_t;

/* Context of one composition call. The texts are borrowed from the caller and must outlive
 * the context; the reply is owned until zyr_chain_tx_compose_config_return_response. */
typedef struct zyr_chain_tx_compose_config {
    uint64_t net_id;
    const char *net_name;
    const char *native_ticker;
    const char *url;       /* the node's host, without a scheme */
    const char *cert_name; /* selects the encrypted node channel (not built in this layer) */
    uint16_t port;
    bool tls;              /* the host was given as "https://host": requests go over verified TLS */
    const char *approved_net_fee; /* as in the node record; NULL for no check */
    struct json_object *response_handler;
} zyr_chain_tx_compose_config_t;

/* ---- transport ---- */

/* New context with an empty reply object, or NULL (sanity warning) when node is NULL, its
 * network id is 0, a text other than the certificate name is missing or the port is 0. The
 * caller ends it with ..._return_response. A host written "https://name" is the node `name`
 * reached over TLS (its certificate verified for that name), never in plain text; any other
 * host text is reached over plain HTTP. */
zyr_chain_tx_compose_config_t *zyr_chain_tx_compose_config_init(const zyr_chain_tx_compose_node_t *node);
/* Frees the context and returns its reply (the caller owns it, json_object_put), or NULL. */
struct json_object *zyr_chain_tx_compose_config_return_response(zyr_chain_tx_compose_config_t *config);
/* Frees the context and its reply. */
void zyr_chain_tx_compose_config_delete(zyr_chain_tx_compose_config_t *config);

/* Appends {"code", "message"} to the reply object's "errors" array (made on first use).
 * 0, or -1 when the reply is not an object or the format is missing. */
int zyr_chain_tx_compose_error_add(struct json_object *reply, int code, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

/* True when the reply exists and holds no "errors" member. */
bool zyr_chain_tx_compose_reply_ok(struct json_object *reply);

/* Longest request body in bytes. */
#define ZYR_CHAIN_TX_COMPOSE_BODY_MAX 511
/* Default wait for a node's answer. */
#define ZYR_CHAIN_TX_COMPOSE_WAIT_MS_DEFAULT 60000

/* Wait for a node's answer per request, for every later request; 0 or below restores the
 * default. */
void zyr_chain_tx_compose_set_wait_ms(int64_t wait_ms);

/* Writes the request body of the command "method;word;word..." into out (size bytes):
 *   {"method": "<method>","params": ["<method>;<words joined by ;>"],"id": "1","version": "2"}
 * with every inserted text JSON-escaped. Returns the body length, or a negative code:
 * -1 a word or the method holds ";" or is missing, -2 the command is too long (its words
 * plus twice the method plus 50 exceed ZYR_CHAIN_TX_COMPOSE_BODY_MAX), -3 the body does not
 * fit ZYR_CHAIN_TX_COMPOSE_BODY_MAX bytes or out. */
[[nodiscard]] int zyr_chain_tx_compose_request_body(const char *method, const char *const *words, size_t count, char *out,
                                      size_t size);

/* Sends the command to the context's node and returns the answer's "result" (a new
 * reference the caller releases), or NULL after adding the failure to the reply:
 *   -5 "Refused parameter: a command word must not contain ';'" (nothing sent)
 *   -5 "message is too long", -5 "failed to create data" (nothing sent)
 *   -3 "Failed to initialize command request"
 *   -4 "Request timed out"                 no answer within the wait
 *   -5 "Response error code: %d"           transport error, empty or unparsable body
 *   -2 "Failed to get 'result' from response"
 *   node's entries, then -5 "errors found in the response", when the first element of
 *   "result" holds an "errors" array.
 * With a certificate name the command goes over the encrypted node channel instead
 * (zyr_enc_request_command_to_rpc); a failure there before any answer adds nothing of its own
 * but the final "failed to get response" checks above. */
struct json_object *zyr_chain_tx_compose_rpc_request(zyr_chain_tx_compose_config_t *config, const char *method,
                                                     const char *const *words, size_t count);

/* Default wait for the encrypted node channel's key exchange. */
#define ZYR_CHAIN_TX_COMPOSE_ENC_CONNECT_MS_DEFAULT 50000
/* Wait for the key exchange for every later encrypted request; 0 or below: the default. */
void zyr_chain_tx_compose_set_enc_connect_wait_ms(int wait_ms);
/* Sends "method;words..." over the encrypted node client to addr:port as a JSON-RPC request
 * signed with the named certificate, and returns the parsed answer (caller releases it), or
 * NULL when the node cannot be reached within the wait or the request fails (logged only). */
struct json_object *zyr_enc_request_command_to_rpc(const char *request, const char *addr, uint16_t port,
                                                   const char *cert_name);

/* ---- queries ---- */

/* Reads an amount text: "." and no "+" is a coin amount (18 fractional digits), anything
 * else an integer count of mivanto (exponent forms too); unreadable text is 0. */
uint256_t zyr_chain_tx_compose_amount_from_str(const char *text);

/* The node's "outs" array of an address in one token (a new reference), or NULL after -1
 * "Failed to get response from RPC request" / "Response is empty" / "Response is not an array". */
struct json_object *zyr_get_remote_tx_outs(const char *ticker, const zyr_chain_addr_t *addr,
                                           zyr_chain_tx_compose_config_t *config);
/* The same array and its length; true on success, else false after one of -14 .. -19. */
bool zyr_chain_tx_compose_get_outs_and_count(const zyr_chain_addr_t *addr, const char *ticker,
                                             struct json_object **outs, size_t *count,
                                             zyr_chain_tx_compose_config_t *config);

/* Network fee of the context's network: 1 a fee is charged (fee and a new fee address,
 * caller frees, are set); 0 no fee is due (zero fee, or the node names no network fee);
 * -1 the query failed (entries -5 .. -13 added, nothing set). */
[[nodiscard]] int zyr_chain_tx_compose_get_net_fee(uint256_t *fee, zyr_chain_addr_t **fee_addr,
                                     zyr_chain_tx_compose_config_t *config);

/* Balance in mivanto of a ticker in a wallet-information answer; 0 when none. */
uint256_t zyr_chain_tx_compose_balance_from_json(struct json_object *answer, const char *ticker);

/* Selects entries of an "outs" array (the first count entries, in order) until their values
 * reach needed (every usable entry with take_all). Usable: an object with a non-zero
 * "value_mivanto", a "prev_hash" that reads as a hash and an "out_prev_idx". Returns a new
 * list of zyr_chain_tx_spendable_out_t (caller frees list and records) and the sum in total
 * (may be NULL), or NULL when the usable entries fall short, none is usable, or the ones
 * taken add up beyond 2^256 - 1. */
zyr_list_t *zyr_chain_tx_compose_select_outs(struct json_object *outs, size_t count, uint256_t needed,
                                             uint256_t *total, bool take_all);

/* Minimum delegation of the network's staking service, or 0 after -1 .. -6 (-6 still
 * returns the zero it read). */
uint256_t zyr_chain_tx_compose_get_delegating_min_value(zyr_chain_tx_compose_config_t *config);

/* Last transaction of the chain of conditional transactions of the subtype that starts at
 * tx_hash, walking the node's ledger; the all-zero hash for a missing or zero hash. */
zyr_hash_fast_t zyr_ledger_get_final_chain_tx_hash_compose(uint8_t subtype, const zyr_hash_fast_t *tx_hash,
                                                           zyr_chain_tx_compose_config_t *config);

/* True when a vote of the list already used output idx of tx_hash (by key_hash when given). */
bool zyr_chain_tx_compose_voting_coin_spent(struct json_object *votes, const zyr_hash_fast_t *tx_hash, int idx,
                                            const zyr_hash_fast_t *key_hash);

/* The transaction hash_str of the node's ledger (from_ledger) or mempool, rebuilt from its
 * JSON (caller deletes), or NULL after -3, -4, -14 or -8. Each out may be NULL: a copy of the
 * first conditional output of the subtype (caller frees), its output index, the hash text of
 * the transaction that spent it (caller frees; NULL when unspent) and the token ticker
 * (caller frees). */
zyr_chain_datum_tx_t *zyr_chain_tx_compose_get_datum_info(const char *hash_str,
                                                          zyr_chain_tx_compose_config_t *config, uint8_t subtype,
                                                          void **out_cond, char **spent_by, char **ticker,
                                                          int *out_idx, bool from_ledger);

/* 1 when token is listed ("token_name") in a node's coin-list reply (an array of arrays of
 * objects), else 0. */
int zyr_chain_tx_compose_check_token_in_ledger(struct json_object *coins_reply, const char *token);

/* ---- transfer ---- */

/* Composes a transfer from texts, as the node's command line and the dApp API's parameters
 * give them: amounts and time locks ("0" = none, or "19 August 2024 22:00:00 +0300") one per
 * receiver separated by ","; receivers as Base58 addresses of the context's network, never
 * the blank address. A thin reader: it reads the texts and composes through the entry taking
 * arrays below. Returns the reply (caller owns it) or NULL when the network name, native
 * ticker or node address is missing or the port is 0. */
struct json_object *zyr_chain_tx_compose_tx_create(const zyr_chain_tx_compose_node_t *node, const char *ticker,
                                                   const char *values, const char *time_locks, const char *fee,
                                                   const char *to_addrs, const zyr_chain_addr_t *from_addr);

/* The same transfer from values already read: count receivers (Base58 addresses of the
 * context's network, never the blank address), each with its amount in mivanto (none zero)
 * and, when time_locks is not NULL, its lock time (0 = none); fee in mivanto, not zero. The
 * screens' typed transfer comes this way; the text form above reads its texts and ends here.
 * Borrows every argument; returns as zyr_chain_tx_compose_tx_create. */
struct json_object *zyr_chain_tx_compose_tx_create_to(const zyr_chain_tx_compose_node_t *node, const char *ticker,
                                                      const char *const *to_addrs, const uint256_t *values,
                                                      const uint64_t *time_locks, size_t count, uint256_t fee,
                                                      const zyr_chain_addr_t *from_addr);

/* Worker: a new unsigned transaction (caller deletes) or NULL after adding its failure to the
 * context's reply. time_unlock may be NULL. */
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_tx_create(const zyr_chain_addr_t *from,
                                                            const zyr_chain_addr_t *to, const char *ticker,
                                                            const uint256_t *values, const uint64_t *time_unlock,
                                                            uint256_t fee, size_t count,
                                                            zyr_chain_tx_compose_config_t *config);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif
/* Lets the transaction reader sign "wallet" requests with the first key of a wallet in the
 * configured wallets folder (opened without password, or with its activation password).
 * Called once at start-up. */
void zyr_chain_tx_compose_install_wallet_signer(void);
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- shared funds ----
 * Shared funds: an amount of one token locked in a wallet_shared conditional output naming
 * its owners and the number of owner signatures a take needs. Each refill or take spends the
 * latest shared output and writes its successor; the hold transaction's hash (or the
 * shared-funds address carrying it) names the funds. Fees are paid in the native ticker from
 * the wallet. Replies are owned by the caller; a reply with "errors" carries no transaction. */

/* Locks value of ticker for owners: Base58 addresses (all regular) or public-key hashes, comma
 * separated; signs_minimum is a decimal count. NULL when net_name or ticker is missing. */
struct json_object *zyr_chain_tx_compose_wallet_shared_hold(const zyr_chain_tx_compose_node_t *node,
                                                            const zyr_chain_addr_t *wallet_addr, const char *ticker,
                                                            const char *value, const char *fee,
                                                            const char *signs_minimum, const char *owners,
                                                            const char *tag);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_hold_ext(
    const zyr_chain_addr_t *wallet_addr, const char *ticker, uint256_t value, uint256_t fee, uint32_t signs_minimum,
    const zyr_chain_addr_t *owner_addrs, size_t owner_addr_count, const zyr_hash_fast_t *owner_hashes,
    size_t owner_hash_count, const char *tag, zyr_chain_tx_compose_config_t *config);

/* Adds value to the shared funds named by shared (hold hash or shared-funds address). NULL
 * when net_name, wallet_addr, shared, value or fee is missing. */
struct json_object *zyr_chain_tx_compose_wallet_shared_refill(const zyr_chain_tx_compose_node_t *node,
                                                              const zyr_chain_addr_t *wallet_addr, const char *value,
                                                              const char *fee, const char *shared);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_refill(const zyr_chain_addr_t *wallet_addr,
                                                                      uint256_t value, uint256_t fee,
                                                                      const zyr_hash_fast_t *hold_tx_hash,
                                                                      zyr_chain_tx_compose_config_t *config);

/* Pays values (comma separated, one per receiver) out of the shared funds to receivers (Base58,
 * comma separated). NULL when net_name, shared, values, fee or receivers is missing. */
struct json_object *zyr_chain_tx_compose_wallet_shared_take(const zyr_chain_tx_compose_node_t *node,
                                                            const zyr_chain_addr_t *wallet_addr, const char *shared,
                                                            const char *values, const char *fee, const char *receivers);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_take(const zyr_chain_addr_t *wallet_addr,
                                                                    const zyr_chain_addr_t *receivers,
                                                                    const uint256_t *values, size_t count,
                                                                    uint256_t fee,
                                                                    const zyr_hash_fast_t *hold_tx_hash,
                                                                    zyr_chain_tx_compose_config_t *config);

/* Fetches the pending take tx_hash from the mempool and, given a wallet (name and wallets
 * folder, password for a protected one) or a certificate name, adds that owner's signature.
 * Without either the take comes back as fetched. The password only opens the wallet file.
 * NULL when tx_hash, url or net_name is missing. */
struct json_object *zyr_chain_tx_compose_wallet_shared_sign(const zyr_chain_tx_compose_node_t *node,
                                                            const char *tx_hash, const char *wallet_name,
                                                            const char *wallets_path, const char *password,
                                                            const char *sign_cert_name);
struct json_object *zyr_chain_tx_compose_wallet_shared_without_sign(const zyr_chain_tx_compose_node_t *node,
                                                                    const char *tx_hash);
/* The pending take (caller deletes), signed once more by key when given, or NULL. */
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_sign(const char *tx_hash, zyr_enc_key_t *key,
                                                                    zyr_chain_tx_compose_config_t *config);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- conditional payment for a service ----
 * Locks value (native ticker only) in a srv_pay output for the key that may take it: the
 * public key of cert_name, else pkey_hash ("0x" hex or Base58). unit: "SEC", "B" or "PCS";
 * srv_uid a decimal number. NULL when unit or srv_uid is missing or both cert_name and
 * pkey_hash are. */
struct json_object *zyr_chain_tx_compose_tx_cond_create(const zyr_chain_tx_compose_node_t *node, const char *ticker,
                                                        const zyr_chain_addr_t *wallet_addr,
                                                        const char *receiver_cert_name, const char *value,
                                                        const char *fee, const char *unit,
                                                        const char *value_per_unit_max, const char *srv_uid,
                                                        const char *pkey_hash);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_tx_cond_create(const zyr_chain_addr_t *wallet_addr,
                                                                const zyr_hash_fast_t *pkey_hash, const char *ticker,
                                                                uint256_t value, uint256_t value_per_unit_max,
                                                                uint32_t unit, uint64_t srv_uid, uint256_t fee,
                                                                const void *cond, size_t cond_size,
                                                                zyr_chain_tx_compose_config_t *config);

/* ---- stake lock ----
 * Hold: locks value of ticker until time_staking (YYMMDD) and receives "m"+ticker at 0.001 per
 * locked coin; reinvest is a percentage text (0..100) or NULL. Take: after the unlock date
 * returns the locked value and burns the delegated tokens. */
struct json_object *zyr_chain_tx_compose_stake_lock_hold(const zyr_chain_tx_compose_node_t *node, uint64_t chain_id,
                                                         const char *ticker, const zyr_chain_addr_t *wallet_addr,
                                                         const char *value, const char *time_staking,
                                                         const char *reserved, const char *fee,
                                                         const char *reinvest_percent);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_stake_lock_hold(const zyr_chain_addr_t *wallet_addr,
                                                                 const char *ticker, uint256_t value, uint256_t fee,
                                                                 uint64_t time_staking, uint256_t reinvest_percent,
                                                                 const char *delegated_ticker,
                                                                 uint256_t delegated_value, uint64_t chain_id,
                                                                 zyr_chain_tx_compose_config_t *config);
struct json_object *zyr_chain_tx_compose_stake_lock_take(const zyr_chain_tx_compose_node_t *node,
                                                         const zyr_chain_addr_t *wallet_addr, const char *tx_hash,
                                                         const char *fee);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_stake_lock_take(const zyr_chain_addr_t *wallet_addr,
                                                                 const zyr_hash_fast_t *stake_tx_hash,
                                                                 uint32_t out_idx, const char *ticker,
                                                                 uint256_t value, uint256_t fee,
                                                                 const char *delegated_ticker,
                                                                 uint256_t delegated_value,
                                                                 zyr_chain_tx_compose_config_t *config);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- validator stake delegation ----
 * Locks value of the delegated token ("m" and the native ticker) in a stake-delegation output
 * naming the validator's signing address and node address: by the certificate sign_cert_name,
 * else the public key pkey_text, else by a service order order_hash (a validator order names
 * key, node and limits; a staker order names a prepared transaction). node_addr: four
 * hexadecimal groups "1A2B::0000::0000::0001" or "0x" and 16 digits; without an order it is
 * required and must not be 0. sovereign_addr (validator orders only) receives the tax. */
struct json_object *zyr_chain_tx_compose_srv_stake_delegate(const zyr_chain_tx_compose_node_t *node,
                                                            const zyr_chain_addr_t *wallet_addr,
                                                            const char *sign_cert_name, const char *pkey_text,
                                                            const char *value, const char *node_addr,
                                                            const char *order_hash, const char *sovereign_addr,
                                                            const char *fee);
/* sovereign_addr may be NULL or blank (no tax record); pkey may be NULL. */
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_srv_stake_delegate(
    const zyr_chain_addr_t *wallet_addr, uint256_t value, uint256_t fee, const zyr_chain_addr_t *signing_addr,
    uint64_t node_addr, const zyr_chain_addr_t *sovereign_addr, uint256_t sovereign_tax, const zyr_pkey_t *pkey,
    zyr_chain_tx_compose_config_t *config);

/* A staker order's transaction: a delegation naming no validator yet (blank signing address,
 * node address 0) with the staker's reward address (default: the wallet) and tax (decimal
 * percent, 1.0e-16 to 100). */
struct json_object *zyr_cli_srv_stake_order_create_staker_compose(const zyr_chain_tx_compose_node_t *node,
                                                                  const char *value, const char *fee, const char *tax,
                                                                  const char *reward_addr,
                                                                  const zyr_chain_addr_t *wallet_addr);

/* ---- validator stake invalidation ----
 * Spends the stake output of the delegation tx_hash (or, without it, of the delegation whose
 * key is the certificate sign_cert_name's) back to its owner. A stake whose key the node still
 * lists as delegated is refused. */
struct json_object *zyr_chain_tx_compose_srv_stake_invalidate(const zyr_chain_tx_compose_node_t *node,
                                                              const char *tx_hash, const zyr_chain_addr_t *wallet_addr,
                                                              const char *sign_cert_name, const char *fee);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_srv_stake_invalidate(const zyr_hash_fast_t *tx_hash,
                                                                      uint256_t fee,
                                                                      const zyr_chain_addr_t *wallet_addr,
                                                                      zyr_chain_tx_compose_config_t *config);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- exchange order removal ---- */

/* An exchange order as the removal reads it (other fields of the service's record are not
 * used here and stay zero). */
typedef struct zyr_chain_net_srv_xchange_price {
    char token_sell[ZYR_CHAIN_TICKER_SIZE_MAX];
    uint256_t datoshi_sell;
    char token_buy[ZYR_CHAIN_TICKER_SIZE_MAX];
    uint256_t rate;
    uint256_t fee;
    zyr_hash_fast_t tx_hash;    /* the transaction holding the order's unspent output */
    zyr_hash_fast_t order_hash; /* the order's creating transaction */
    zyr_chain_addr_t creator_addr;
    uint64_t value;
} zyr_chain_net_srv_xchange_price_t;

/* Removes the exchange order order_hash ("0x" hex or Base58): follows it through its fills to
 * its unspent output and returns what is left to the owner. */
struct json_object *zyr_chain_tx_compose_xchange_order_remove(const zyr_chain_tx_compose_node_t *node,
                                                              const char *order_hash, const char *fee,
                                                              const zyr_chain_addr_t *wallet_addr);
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_xchange_order_remove(const zyr_hash_fast_t *order_hash,
                                                                      uint256_t fee,
                                                                      const zyr_chain_addr_t *wallet_addr,
                                                                      zyr_chain_tx_compose_config_t *config);
/* New record (caller frees) or NULL; tx_hash NULL or zero gives NULL unless allow_no_tx. */
zyr_chain_net_srv_xchange_price_t *zyr_chain_net_srv_xchange_price_from_order_compose(
    const zyr_chain_tx_out_cond_t *cond, uint64_t value, const zyr_hash_fast_t *order_hash,
    const zyr_hash_fast_t *tx_hash, const char *token_ticker, const uint256_t *fee, bool allow_no_tx,
    zyr_chain_tx_compose_config_t *config);
/* The unsigned transaction spending output out_idx of the order back to the seller, which
 * must be the wallet; fees in the native ticker (out of the order's value when it is native). */
zyr_chain_datum_tx_t *zyr_xchange_tx_invalidate_compose(const zyr_chain_net_srv_xchange_price_t *price,
                                                        const zyr_chain_tx_out_cond_t *cond,
                                                        const zyr_chain_addr_t *wallet_addr,
                                                        const zyr_chain_addr_t *seller_addr,
                                                        const char *token_ticker, uint32_t out_idx,
                                                        zyr_chain_tx_compose_config_t *config);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- polls and votes ---- */

/* A poll: question (at most 200 characters), 2 to 10 options separated by "," ("\," inside an
 * option), optional expiry (RFC 822 text) and maximum number of votes (decimal); token is the
 * ticker whose holders vote (required). */
struct json_object *zyr_chain_tx_compose_poll_create(const zyr_chain_tx_compose_node_t *node, const char *question,
                                                     const char *options, const char *expire, const char *max_votes,
                                                     const char *fee, bool delegated_key_required,
                                                     bool vote_changing_allowed, const zyr_chain_addr_t *wallet_addr,
                                                     const char *token);
/* options: a list of option texts; expire and max_votes 0 for none. */
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_poll_create(const char *question, zyr_list_t *options,
                                                             uint64_t expire, uint64_t max_votes, uint256_t fee,
                                                             bool delegated_key_required,
                                                             bool vote_changing_allowed,
                                                             const zyr_chain_addr_t *wallet_addr, const char *token,
                                                             zyr_chain_tx_compose_config_t *config);

/* A vote for option option_idx (decimal, from 0) of the poll poll_hash; the voter's coins of the
 * poll's token are its weight. cert_name identifies a delegated key where the poll needs one. */
struct json_object *zyr_chain_tx_compose_poll_vote(const zyr_chain_tx_compose_node_t *node, const char *poll_hash,
                                                   const char *cert_name, const char *fee,
                                                   const zyr_chain_addr_t *wallet_addr, const char *option_idx);
typedef struct zyr_cert zyr_cert_t;
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_poll_vote(zyr_cert_t *cert, uint256_t fee,
                                                           const zyr_chain_addr_t *wallet_addr,
                                                           const zyr_hash_fast_t *poll_hash, uint64_t option_idx,
                                                           zyr_chain_tx_compose_config_t *config);

#ifdef __cplusplus
}
#endif
