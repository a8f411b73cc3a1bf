// Steps every composition shares: error entries, the network fee, paying from a wallet's
// outputs as the node lists them, and the final reply. Internal to the composition files
// (namespace zyr_compose); no state.
#pragma once

#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <string>
#include <vector>

struct json_object;

namespace zyr_compose {

using zyr_tx_json::add;
using zyr_tx_json::compare;
using zyr_tx_json::is_zero;
using zyr_tx_json::sub;

// Logs the message and appends {"code", "message"} to the context's reply. Always returns
// NULL so a worker can end with `return fail(...)`.
zyr_chain_datum_tx_t *fail(zyr_chain_tx_compose_config_t *config, int code, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// A new reply holding one entry, for a context that could not be made.
json_object *config_failure(int code, const char *message);

// Writes the transaction into the reply when the reply holds no error entry (a reply with
// errors never carries a transaction a caller might sign), deletes it, frees the context and
// returns the reply.
json_object *finish(zyr_chain_tx_compose_config_t *config, zyr_chain_datum_tx_t *tx);

// Pieces of a comma-separated text, in order, without trimming.
std::vector<std::string> split(const char *text);

// "0x" and 64 upper-case hexadecimal digits.
std::string hash_hex(const zyr_hash_fast_t &hash);

// The network fee of the context's network.
struct net_fee {
    bool used = false;
    uint256_t value = uint256_0;
    zyr_chain_addr_t *addr = nullptr;
    net_fee() = default;
    net_fee(const net_fee &) = delete;
    net_fee &operator=(const net_fee &) = delete;
    ~net_fee();
};
// False when the query failed (its entries are in the reply): a transaction composed without
// the fee the network expects would be refused, so the callers stop.
bool get_net_fee(zyr_chain_tx_compose_config_t *config, net_fee &fee);
// The network fee and the total of the validator fee and the network fee (when charged):
// 0; -1 the fee query failed (its entries stand); 1 the total overflows (no entry).
int get_fee_total(zyr_chain_tx_compose_config_t *config, net_fee &nf, uint256_t fee, uint256_t *total);

// Selects outputs of an "outs" array (in the node's order) until they cover needed and appends
// one `in` item per selected output. 0 done (*collected = their sum); 1 the outputs fall short
// (or there are none); 2 the appended inputs do not add up to the selection.
int add_inputs(zyr_chain_datum_tx_t **tx, json_object *outs, uint256_t needed, uint256_t *collected);

// Selects outputs of an "outs" array until they cover needed: a new list (free with
// free_outs) and their sum, or NULL when they fall short or there are none.
zyr_list_t *select(json_object *outs, uint256_t needed, uint256_t *total);
// Appends one `in` item per record; false when they do not add up to total.
bool append_inputs(zyr_chain_datum_tx_t **tx, zyr_list_t *list, uint256_t total);
void free_outs(zyr_list_t *list);

// Integer quotient of a 256-bit value by a small divisor (not 0).
uint256_t div_small(uint256_t value, uint64_t divisor);

// The first element of a JSON array, or NULL.
json_object *first(json_object *array);

// Appends a `data` item holding one TSD record; false when it cannot be made or appended.
bool add_tsd(zyr_chain_datum_tx_t **tx, uint16_t type, const void *data, size_t size);

// What a worker holds while it builds: the transaction, selections and node answers, all
// released when it goes out of scope; release() hands the transaction over.
struct scratch {
    explicit scratch(zyr_chain_tx_compose_config_t *c) : config(c) {}
    scratch(const scratch &) = delete;
    scratch &operator=(const scratch &) = delete;
    ~scratch();
    zyr_list_t *keep(zyr_list_t *list);
    json_object *keep(json_object *json);
    // Adds the entry and returns NULL; the transaction is dropped with the scratch.
    zyr_chain_datum_tx_t *bail(int code, const char *message);
    zyr_chain_datum_tx_t *release();

    zyr_chain_tx_compose_config_t *config;
    zyr_chain_datum_tx_t *tx = nullptr;

private:
    std::vector<zyr_list_t *> m_lists;
    std::vector<json_object *> m_jsons;
};

// A transaction the node holds, with its first conditional output of a subtype.
struct datum_info {
    bool found = false;                  // the transaction and the output came back
    zyr_chain_datum_tx_t *tx = nullptr;  // kept only when asked for
    zyr_chain_tx_out_cond_t *cond = nullptr;
    int idx = -1;                  // output index of cond
    std::string spent_by, ticker;  // "" when unspent / not asked
    datum_info() = default;
    datum_info(const datum_info &) = delete;
    datum_info &operator=(const datum_info &) = delete;
    ~datum_info();
};
// Fetches hash_text from the ledger (or the mempool); the query's entries stand on failure.
void fetch_datum(zyr_chain_tx_compose_config_t *config, const std::string &hash_text, uint8_t subtype, bool from_ledger,
                 bool want_ticker, bool keep_tx, datum_info &out);

// Paying an amount of a token together with the fees in the native ticker, with change back to
// the wallet (the shared-funds compositions). Codes and messages are the caller's.
struct payment {
    const zyr_chain_addr_t *wallet = nullptr;
    const char *ticker = nullptr;
    uint256_t value = uint256_0;  // of the token
    uint256_t fee = uint256_0;    // validator fee
    // filled by pay_inputs
    bool native = false;
    net_fee nf;
    uint256_t fee_total = uint256_0, token_needed = uint256_0, token_collected = uint256_0, fee_collected = uint256_0;
};
struct payment_codes {
    int overflow, no_native, funds, inputs, outputs;
    const char *no_native_message;  // NULL: the outputs request's own entries stand alone
};
// Network fee, outputs requests, selections and inputs. False after the entry is added.
bool pay_inputs(zyr_chain_datum_tx_t **tx, payment &p, const payment_codes &codes,
                zyr_chain_tx_compose_config_t *config);
// Change, network fee, validator fee and fee change, in that order. False after the entry.
bool pay_outputs(zyr_chain_datum_tx_t **tx, const payment &p, const payment_codes &codes,
                 zyr_chain_tx_compose_config_t *config);

}  // namespace zyr_compose
