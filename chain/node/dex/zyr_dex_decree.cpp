/*
 * The DEX service's decrees: TSD records of a decree event that admit and remove pairs, set
 * their fee bytes and the network's default service fee, collector and percent step. The
 * ledger runs each decree twice through the callback, a check that changes nothing and then
 * the applying run; both take the same path up to the change.
 *
 * The parameters come from a transaction: every record is read inside them only, and a record
 * shorter than its value needs counts as missing.
 */
#include "chain/node/dex/zyr_dex_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_strfuncs.h"
#include "sdk/core/zyr_tsd.h"

#include <cstring>
#include <mutex>

// Turns the raw parameters of one decree into a change of the DEX pair index or of a network's fee
// record. The callback scans the records once into a table of pointers and picks a handler by the
// method byte. The handler first refuses a record set that does not suit its method, then bad
// values. A checking run leaves after those tests, while an applying run takes s_dex_cache_rwlock
// exclusively and edits the shared state. The codes are -1 for a wrong record set, -2 for an
// unusable value and -3 when no pair matched.
#define LOG_TAG "zyr_chain_net_srv_dex"

using namespace zyr_dex;

namespace {

// The last record of each type the decree uses, pointing into the parameters.
struct decree_records {
    // Null means the record is absent. The handlers unpack this struct by position with structured
    // bindings, and the fields share one type, so swapping two of them still compiles and silently
    // hands every handler the wrong record. Change the binding lists together with this one.
    const zyr_tsd_t *method = nullptr, *token_base = nullptr, *token_quote = nullptr, *net_base = nullptr,
                    *net_quote = nullptr, *fee_config = nullptr, *pct_divisor = nullptr, *fee_amount = nullptr,
                    *fee_addr = nullptr;
};

// Steps from record to record by the declared lengths. A record that claims more data than is left
// ends the scan, and those found before it are kept. The result borrows a_params and must not
// outlive that buffer.
decree_records s_scan(const uint8_t *a_params, size_t a_size)
{
    decree_records r;
    size_t p = 0;
    // The first test keeps the subtraction in the second from wrapping round when the buffer is
    // smaller than one header.
    while (a_size > ZYR_TSD_HEADER_SIZE && p < a_size - ZYR_TSD_HEADER_SIZE) {
        const zyr_tsd_t *l_tsd = (const zyr_tsd_t *)(a_params + p);
        uint32_t l_data = 0;
        uint16_t l_type = 0;
        // Type and length are copied out because data of any length may leave the next record at
        // an address unsuitable for a direct load. The length follows the two type bytes.
        memcpy(&l_type, a_params + p, sizeof l_type);
        memcpy(&l_data, a_params + p + 2, sizeof l_data);
        // The loop condition makes the right side at least 1, so it cannot wrap. The same test
        // bounds the step at the end of the loop, and p never passes a_size.
        if (l_data > a_size - p - ZYR_TSD_HEADER_SIZE)
            break;
        switch (l_type) {
        case ZYR_DEX_DECREE_TSD_TYPE_METHOD: r.method = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE: r.token_base = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_TOKEN_QUOTE: r.token_quote = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_NET_BASE: r.net_base = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_NET_QUOTE: r.net_quote = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG: r.fee_config = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR: r.pct_divisor = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT: r.fee_amount = l_tsd; break;
        case ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR: r.fee_addr = l_tsd; break;
        default: break;
        }
        p += ZYR_TSD_HEADER_SIZE + (size_t)l_data;
    }
    return r;
}

uint32_t s_size(const zyr_tsd_t *a_tsd)
{
    uint32_t l_size = 0;
    memcpy(&l_size, (const uint8_t *)a_tsd + 2, sizeof l_size);
    return l_size;
}

const uint8_t *s_data(const zyr_tsd_t *a_tsd)
{
    return (const uint8_t *)a_tsd + ZYR_TSD_HEADER_SIZE;
}

// An absent record and an empty one both read as 0, so a caller that must tell them from a stored
// zero has to test the pointer.
uint8_t s_first_byte(const zyr_tsd_t *a_tsd)
{
    return a_tsd && s_size(a_tsd) ? s_data(a_tsd)[0] : 0;
}

// Fewer than 8 bytes read as 0; bytes after the eighth are ignored.
uint64_t s_u64(const zyr_tsd_t *a_tsd)
{
    uint64_t l_value = 0;
    if (a_tsd && s_size(a_tsd) >= sizeof l_value)
        memcpy(&l_value, s_data(a_tsd), sizeof l_value);
    return l_value;
}

// The ticker's text: the record's data when it ends with its NUL, else the corruption mark.
// A record without data is an empty text.
const char *s_ticker(const zyr_tsd_t *a_tsd)
{
    uint32_t l_size = s_size(a_tsd);
    if (!l_size)
        return "";
    // The mark holds characters that are neither letters nor digits, so the alphanumeric test in
    // s_pair_method refuses a ticker that lacks its NUL.
    return s_data(a_tsd)[l_size - 1] == '\0' ? (const char *)s_data(a_tsd) : "<CORRUPTED STRING>";
}

// The top bit of the fee byte selects the kind of fee: 0x94 is a share of the input, 0x14 an
// amount in the native coin.
const char *s_fee_suffix(uint8_t a_fee_config)
{
    return a_fee_config & 0x80 ? "% of input" : " native coin";
}

int s_fee_set(zyr_chain_net_t *a_net, bool a_apply, const decree_records &r)
{
    const auto &[l_tsd_method, l_tsd_token_base, l_tsd_token_quote, l_tsd_net_base, l_tsd_net_quote, l_tsd_fee_config,
                 l_tsd_pct_divisor, l_tsd_fee_amount, l_tsd_fee_addr] = r;
    if (ZYR_DEX_ARGS_FAILED(!l_tsd_fee_amount, !l_tsd_fee_addr, l_tsd_fee_config, l_tsd_token_base, l_tsd_token_quote, l_tsd_net_base,
                            l_tsd_net_quote))
        return -1;
    // A short amount or address would be read past its record.
    if (ZYR_DEX_ARGS_FAILED(s_size(l_tsd_fee_amount) < sizeof(uint256_t), s_size(l_tsd_fee_addr) < sizeof(zyr_chain_addr_t)))
        return -1;
    if (!a_apply)
        return 0;
    // The lock spans the look-up and both copies, so a reader holding the same lock cannot see the
    // new amount beside the old address.
    std::unique_lock l_lock(s_dex_cache_rwlock);
    zyr_dex_net_fee_t *l_fee = s_dex_net_fee_get_or_create(a_net->id);
    if (!l_fee)
        return -2;
    memcpy(&l_fee->fee_amount, s_data(l_tsd_fee_amount), sizeof l_fee->fee_amount);
    memcpy(&l_fee->fee_addr, s_data(l_tsd_fee_addr), sizeof l_fee->fee_addr);
    zyr_chain_addr_str_t l_addr = zyr_chain_addr_to_str_static_(&l_fee->fee_addr);
    log_it(ZYR_LOG_NOTICE, "%s(); Service fee set: %s %s to %s", "zyr_chain_net_srv_dex_decree_callback",
           s_coins(l_fee->fee_amount), a_net->native_ticker ? a_net->native_ticker : "", l_addr.s);
    return 0;
}

int s_pct_divisor_set(zyr_chain_net_t *a_net, bool a_apply, const decree_records &r)
{
    const auto &[l_tsd_method, l_tsd_token_base, l_tsd_token_quote, l_tsd_net_base, l_tsd_net_quote, l_tsd_fee_config,
                 l_tsd_pct_divisor, l_tsd_fee_amount, l_tsd_fee_addr] = r;
    if (ZYR_DEX_ARGS_FAILED(!l_tsd_pct_divisor, l_tsd_fee_config, l_tsd_fee_amount, l_tsd_fee_addr, l_tsd_token_base, l_tsd_token_quote,
                            l_tsd_net_base, l_tsd_net_quote))
        return -1;
    uint16_t l_divisor = 0;
    if (s_size(l_tsd_pct_divisor) >= sizeof l_divisor)
        memcpy(&l_divisor, s_data(l_tsd_pct_divisor), sizeof l_divisor);
    // The divisor is the number of fee steps in 100%. A multiple of 100 gives a whole number of
    // steps per percent: 1000 passes with 10 steps of 0.1%, 250 is refused. A record shorter than
    // two bytes leaves 0 and fails here too.
    if (l_divisor < 200 || l_divisor % 100) {
        log_it(ZYR_LOG_ERROR, "%s(); Invalid pct_divisor %u (must be >= 200, multiple of 100)",
               "zyr_chain_net_srv_dex_decree_callback", (unsigned)l_divisor);
        return -2;
    }
    if (!a_apply)
        return 0;
    {
        // The inner block ends the lock before the log call, which needs only local values and the
        // network id.
        std::unique_lock l_lock(s_dex_cache_rwlock);
        zyr_dex_net_fee_t *l_fee = s_dex_net_fee_get_or_create(a_net->id);
        if (!l_fee)
            return -2;
        l_fee->pct_divisor = l_divisor;
    }
    log_it(ZYR_LOG_NOTICE, "%s(); Percent fee divisor for net %llu set to %u (step %.4f%%)",
           "zyr_chain_net_srv_dex_decree_callback", (unsigned long long)a_net->id, (unsigned)l_divisor,
           100.0 / l_divisor);
    return 0;
}

// Serves the three methods that name one pair by two tickers and two network ids. The fee byte is
// optional for an addition, where its absence means 0, forbidden for a removal and required for a
// fee change.
int s_pair_method(zyr_chain_net_t *a_net, bool a_apply, uint8_t a_method, const decree_records &r)
{
    const auto &[l_tsd_method, l_tsd_token_base, l_tsd_token_quote, l_tsd_net_base, l_tsd_net_quote, l_tsd_fee_config,
                 l_tsd_pct_divisor, l_tsd_fee_amount, l_tsd_fee_addr] = r;
    if (ZYR_DEX_ARGS_FAILED(!l_tsd_token_base, !l_tsd_token_quote, !l_tsd_net_base, !l_tsd_net_quote, l_tsd_fee_amount, l_tsd_fee_addr))
        return -1;
    const char *l_token_base = s_ticker(l_tsd_token_base), *l_token_quote = s_ticker(l_tsd_token_quote);
    // Only the tickers are compared, not the networks, so the same ticker on two different
    // networks is refused as well.
    if (ZYR_DEX_ARGS_FAILED(!zyr_strcmp(l_token_base, l_token_quote), !zyr_isstralnum(l_token_base),
                            !zyr_isstralnum(l_token_quote)))
        return -2;
    // An empty ticker names no token: never an entry.
    if (ZYR_DEX_ARGS_FAILED(!*l_token_base, !*l_token_quote))
        return -2;
    if (a_method == ZYR_DEX_DECREE_METHOD_PAIR_REMOVE && ZYR_DEX_ARGS_FAILED(l_tsd_fee_config))
        return -1;
    if (a_method == ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET && ZYR_DEX_ARGS_FAILED(!l_tsd_fee_config))
        return -1;
    zyr_dex_pair_key_t l_key;
    // Normalising puts both sides into the index's canonical order, so a decree that names them
    // the other way round reaches the same entry.
    if (!s_dex_pair_normalize(l_token_base, s_u64(l_tsd_net_base), l_token_quote, s_u64(l_tsd_net_quote), &l_key, nullptr))
        return -2;
    if (!a_apply)
        return 0;
    uint8_t l_fee_config = s_first_byte(l_tsd_fee_config);
    const char *l_func = "zyr_chain_net_srv_dex_decree_callback";
    std::unique_lock l_lock(s_dex_cache_rwlock);
    switch (a_method) {
    case ZYR_DEX_DECREE_METHOD_PAIR_REMOVE:
        s_dex_pair_index_remove(&l_key);
        return 0;
    case ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET: {
        // This pointer leads into the index and may be used only under the lock. The log call
        // after the unlock therefore reads l_key and local copies instead.
        zyr_dex_pair_t *l_pair = s_dex_pair_index_get(&l_key);
        if (!l_pair)
            return -3;
        l_pair->key.fee_config = l_fee_config;
        uint256_t l_value = uint256_0;
        s_dex_fee_config_to_val(&l_value, l_fee_config, a_net->id);
        l_lock.unlock();
        log_it(ZYR_LOG_INFO, "%s(); Fee %s%s set for pair %s/%s in net %llx", l_func, s_coins(l_value),
               s_fee_suffix(l_fee_config), l_key.token_base, l_key.token_quote,
               (unsigned long long)l_key.net_id_base);
        return 0;
    }
    default: { // pair_add
        l_key.fee_config = l_fee_config;
        // The index's own error code is returned unchanged, after the lock is released and the
        // failure logged.
        int l_rc = s_dex_pair_index_add(&l_key);
        uint256_t l_value = uint256_0;
        s_dex_fee_config_to_val(&l_value, l_fee_config, a_net->id);
        l_lock.unlock();
        if (l_rc) {
            if (l_rc == -2)
                zyr_log_alloc_error();
            log_it(ZYR_LOG_ERROR, "%s(); Failed to add pair %s/%s to DEX, error %d", l_func, l_key.token_base,
                   l_key.token_quote, l_rc);
            return l_rc;
        }
        log_it(ZYR_LOG_INFO, "%s(); Pair %s/%s with fee %s%s added to DEX in net %llx", l_func, l_key.token_base,
               l_key.token_quote, s_coins(l_value), s_fee_suffix(l_fee_config),
               (unsigned long long)l_key.net_id_base);
        return 0;
    }
    }
}

// Gives one fee byte to the pairs of this network. Having updated none is -3, which only an
// applying run can report, because the check returns before the index is touched.
int s_pair_fee_set_all(zyr_chain_net_t *a_net, bool a_apply, const decree_records &r)
{
    const auto &[l_tsd_method, l_tsd_token_base, l_tsd_token_quote, l_tsd_net_base, l_tsd_net_quote, l_tsd_fee_config,
                 l_tsd_pct_divisor, l_tsd_fee_amount, l_tsd_fee_addr] = r;
    if (ZYR_DEX_ARGS_FAILED(!l_tsd_fee_config, l_tsd_fee_amount, l_tsd_fee_addr, l_tsd_token_base, l_tsd_token_quote, l_tsd_net_base,
                            l_tsd_net_quote))
        return -1;
    if (!a_apply)
        return 0;
    uint8_t l_fee_config = s_first_byte(l_tsd_fee_config);
    int l_count;
    {
        std::unique_lock l_lock(s_dex_cache_rwlock);
        l_count = s_dex_pair_index_fee_set_all(a_net->id, l_fee_config);
    }
    log_it(ZYR_LOG_NOTICE, "%s(); Updated fee for %d pairs in net %llu: 0x%02x",
           "zyr_chain_net_srv_dex_decree_callback", l_count, (unsigned long long)a_net->id, (unsigned)l_fee_config);
    return l_count ? 0 : -3;
}

} // namespace

// The method byte is the position in the table, so a new method needs its name at the matching
// place. Slot 0 and numbers from 7 up give nullptr, which callers must be ready for.
extern "C" const char *zyr_chain_net_srv_dex_decree_method_str(uint8_t method)
{
    static const char *const s_names[] = {nullptr,        "fee_set",          "pair_add",       "pair_remove",
                                          "pair_fee_set", "pair_fee_set_all", "pct_divisor_set"};
    return method < sizeof s_names / sizeof *s_names ? s_names[method] : nullptr;
}

// Both runs enter here and return 0 on success. The pointers are tested before the scan, and the
// records found stay valid for the whole call because they lie in the caller's buffer. An empty
// method record counts as present and reads as method 0.
extern "C" int zyr_chain_net_srv_dex_decree_callback(zyr_ledger_t *a_ledger, bool a_apply, const void *a_params,
                                                     size_t a_params_size)
{
    if (ZYR_DEX_ARGS_FAILED(!a_params))
        return -1;
    if (ZYR_DEX_ARGS_FAILED(!a_ledger || !a_ledger->net))
        return -1;
    zyr_chain_net_t *l_net = a_ledger->net;
    decree_records r = s_scan((const uint8_t *)a_params, a_params_size);
    const zyr_tsd_t *l_tsd_method = r.method;
    if (ZYR_DEX_ARGS_FAILED(!l_tsd_method))
        return -1;
    uint8_t l_method = s_first_byte(l_tsd_method);
    switch (l_method) {
    case ZYR_DEX_DECREE_METHOD_FEE_SET: return s_fee_set(l_net, a_apply, r);
    case ZYR_DEX_DECREE_METHOD_PAIR_ADD:
    case ZYR_DEX_DECREE_METHOD_PAIR_REMOVE:
    case ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET: return s_pair_method(l_net, a_apply, l_method, r);
    case ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET_ALL: return s_pair_fee_set_all(l_net, a_apply, r);
    case ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET: return s_pct_divisor_set(l_net, a_apply, r);
    default:
        log_it(ZYR_LOG_WARNING, "Unknown decree method for DEX service: %u", (unsigned)l_method);
        return -2;
    }
}
