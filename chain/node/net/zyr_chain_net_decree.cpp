/*
 * Decree state, registry, verification and the common-decree handler.
 *
 * Each owner signed the decree header and data with the header's signs_size set to the
 * total size of the signatures placed before his; verification rebuilds that view on the
 * decree itself (restoring the field afterwards) or, for a memory-mapped chain, on a copy.
 */
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_decree_pvt.h"

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_policy.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_http_ban_list.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// Checks decrees against a network's owner keys, keeps accepted ones in a registry per network id
// and carries out the common ones. Init sets up the owner state that verify needs. Verify checks
// size, network and signatures and then dry-runs the common handler, load stores the decree under
// its hash, and apply runs the same handler for real and marks the entry applied. Verify refuses a
// hash already in the registry, so it has to run before load. The handler looks the subtype up in
// one table, whose rows say what to read and which step to run. One recursive mutex guards the
// registry and the owner state.
#define LOG_TAG "chain_net_decree"

namespace {

// Shared by all networks. Each init reads it again with the present value as default, so a
// configuration without the item leaves it as it was.
bool s_debug_more = false;

// Byte order of the raw hash, which serves only to give std::map a strict ordering; it has no
// meaning beyond that.
struct hash_less {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const
    {
        return memcmp(a.raw, b.raw, sizeof a.raw) < 0;
    }
};

struct decree_entry {
    bool applied = false;
    zyr_chain_datum_decree_t *decree = nullptr;
    // True only when decree was allocated by load. For a mapped chain the pointer leads into the
    // caller's memory, and freeing it would corrupt the heap.
    bool owned = false;
    ~decree_entry()
    {
        if (owned)
            free(decree);
    }
};

void s_state_free(zyr_chain_net_decree_t *a_state);

// Everything kept for one network. It owns the state and, through the entries, the copied decrees,
// so erasing the map element releases them together. Copying is deleted because two copies would
// free the same state twice.
struct net_decrees {
    zyr_chain_net_decree_t *state = nullptr;
    std::map<zyr_hash_fast_t, std::unique_ptr<decree_entry>, hash_less> registry;
    net_decrees() = default;
    net_decrees(const net_decrees &) = delete;
    net_decrees &operator=(const net_decrees &) = delete;
    ~net_decrees() { s_state_free(state); }
};

// Recursive because functions that hold it call others here that take it again: verify and the
// owners steps lock and then call zyr_chain_net_get_net_decree. A plain mutex would deadlock
// there. As a function-local static it is built on first use, so it does not depend on the order
// of static initialisation.
std::recursive_mutex &s_lock()
{
    static std::recursive_mutex m;
    return m;
}

// Keyed by network id, not by the network pointer. Callers hold s_lock while they use the map or
// anything they found in it.
std::map<uint64_t, net_decrees> &s_nets()
{
    static std::map<uint64_t, net_decrees> n;
    return n;
}

// The chain pointer is only a key here and is not dereferenced through this map. The entry stays
// until the callback is set to NULL for that chain.
std::map<const zyr_chain_t *, zyr_chain_net_decree_owners_cb_t> &s_owner_cbs()
{
    static std::map<const zyr_chain_t *, zyr_chain_net_decree_owners_cb_t> m;
    return m;
}

// The stake registry's answers, as the decrees call them (node addresses as their 64 bits).
int s_stake_verify(const zyr_chain_addr_t *a_addr, uint64_t a_node)
{
    zyr_stream_node_addr_t l_node = {};
    l_node.uint64 = a_node;
    return zyr_chain_net_srv_stake_verify_key_and_node(a_addr, &l_node);
}
void s_stake_delegate(zyr_chain_net_t *a_net, const zyr_chain_addr_t *a_addr, const zyr_hash_fast_t *a_tx_hash,
                      uint256_t a_value, uint64_t a_node, const zyr_pkey_t *a_pkey)
{
    zyr_stream_node_addr_t l_node = {};
    l_node.uint64 = a_node;
    zyr_chain_net_srv_stake_key_delegate(a_net, a_addr, a_tx_hash, a_value, &l_node, a_pkey);
}
// Goes through a local uint64_t because the registry writes its inactive count in that type, while
// the ops table passes a size_t, whose width depends on the platform. a_inactive may be NULL.
size_t s_stake_total(uint64_t a_net_id, size_t *a_inactive)
{
    uint64_t l_inactive = 0;
    uint64_t l_total = zyr_chain_net_srv_stake_get_total_keys(a_net_id, &l_inactive);
    if (a_inactive)
        *a_inactive = (size_t)l_inactive;
    return (size_t)l_total;
}
// Initialised by position, so the order has to match the members of zyr_chain_net_decree_ops_t.
constexpr zyr_chain_net_decree_ops_t c_stake_registry_ops = {
    s_stake_verify,
    s_stake_delegate,
    zyr_chain_net_srv_stake_key_invalidate,
    s_stake_total,
    zyr_chain_net_srv_stake_set_allowed_min_value,
    zyr_chain_net_srv_stake_set_percent_max,
    zyr_chain_net_srv_stake_pkey_update,
    zyr_chain_net_srv_stake_key_revoke,
};

// The table the steps call through. A table set from outside may leave members NULL: the steps
// test each pointer before the call and fall back to a warning, a default answer or another
// operation.
zyr_chain_net_decree_ops_t s_ops = c_stake_registry_ops;

// Frees the list nodes along with the keys they hold, so each key in pkeys has to be a malloc
// block of its own. This is why the owners step stores copies, not pointers into a decree.
void s_state_free(zyr_chain_net_decree_t *a_state)
{
    if (!a_state)
        return;
    zyr_list_free_full(a_state->pkeys, free);
    free(a_state);
}

bool s_is_zero(const uint256_t &a_v)
{
    return !a_v.hi && !a_v.lo;
}

// The high half decides and the low half counts only when the high halves are equal: {hi 0, lo 9}
// is less than {hi 1, lo 0}, although 9 is greater than 0.
bool s_less(const uint256_t &a, const uint256_t &b)
{
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

std::string s_hash_hex(const zyr_hash_fast_t &a_hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

// The consensus check of the subtypes that change a chain's consensus.
int s_tessal_chain(const zyr_chain_datum_decree_t *a_decree, zyr_chain_net_t *a_net, zyr_chain_t **a_chain)
{
    zyr_chain_t *l_chain = zyr_chain_find_by_id(a_net->id, a_decree->chain_id);
    if (!l_chain) {
        log_it(ZYR_LOG_WARNING, "Specified chain not found");
        return -106;
    }
    const char *l_cs = zyr_chain_get_cs_type(l_chain);
    if (!l_cs || strcmp(l_cs, "tessal")) {
        log_it(ZYR_LOG_WARNING, "Can't apply this decree to specified chain");
        return -115;
    }
    *a_chain = l_chain;
    return 0;
}

// Answers 0 when the table has no such operation. A decree asking for a minimum of one or more
// validators is then refused, since 0 is below it.
size_t s_stake_total_keys(uint64_t a_net_id)
{
    return s_ops.stake_get_total_keys ? s_ops.stake_get_total_keys(a_net_id, nullptr) : 0;
}

void s_no_stake_service(const char *a_what)
{
    log_it(ZYR_LOG_WARNING, "No stake service to %s", a_what);
}

} // namespace

// Registers the source of owner keys that init asks for this chain, replacing an earlier one; a
// NULL callback removes it. It has to be set before init, which reads the keys once and does not
// come back for them.
void zyr_chain_net_decree_set_owners_callback(const zyr_chain_t *chain, zyr_chain_net_decree_owners_cb_t callback)
{
    if (!chain)
        return;
    std::lock_guard l_lock(s_lock());
    if (callback)
        s_owner_cbs()[chain] = callback;
    else
        s_owner_cbs().erase(chain);
}

// Copies the table, so the caller's need not outlive the call. NULL puts the stake registry's
// functions back.
void zyr_chain_net_decree_set_ops(const zyr_chain_net_decree_ops_t *ops)
{
    std::lock_guard l_lock(s_lock());
    s_ops = ops ? *ops : c_stake_registry_ops;
}

// The state stays owned by the network's record, and the lock is released on return. Code that
// reads or changes its members therefore takes s_lock first and keeps it while using the pointer,
// as verify and the owners steps do; otherwise the state could be replaced and freed in between.
zyr_chain_net_decree_t *zyr_chain_net_get_net_decree(const zyr_chain_net_t *net)
{
    if (!net)
        return nullptr;
    std::lock_guard l_lock(s_lock());
    auto l_it = s_nets().find(net->id);
    return l_it == s_nets().end() ? nullptr : l_it->second.state;
}

// Takes ownership of the decree state in every case, even for a NULL network, where it is freed at
// once. Passing NULL as the state clears the present one.
void zyr_chain_net_set_net_decree(zyr_chain_net_t *net, zyr_chain_net_decree_t *decree)
{
    if (!net) {
        s_state_free(decree);
        return;
    }
    std::lock_guard l_lock(s_lock());
    net_decrees &l_nd = s_nets()[net->id];
    // Setting the same pointer again must not free it, or the record would keep a dangling state.
    if (l_nd.state != decree)
        s_state_free(l_nd.state);
    l_nd.state = decree;
}

// Builds the state from the first chain whose callback returns a key list and installs it in place
// of an earlier one. Answers -106 for a NULL network, -1 when no chain gives keys and -2 when
// memory runs out; in those cases the earlier state stays.
int zyr_chain_net_decree_init(zyr_chain_net_t *net)
{
    s_debug_more = zyr_config_get_item_bool_default(g_config, "chain_net", "debug_more", s_debug_more);
    if (!net) {
        log_it(ZYR_LOG_WARNING, "Invalid arguments. a_net must be not NULL");
        return -106;
    }
    zyr_list_t *l_keys = nullptr;
    uint64_t l_count = 0;
    uint16_t l_min = 0;
    // Stops at the first list returned, so the keys of several chains are not merged and the count
    // and the minimum come from the same callback as the keys.
    for (size_t i = 0; i < net->chains_count && !l_keys; i++) {
        zyr_chain_net_decree_owners_cb_t l_cb = nullptr;
        {
            // The lock covers only the lookup. The callback runs without it, so it does not hold
            // up other networks.
            std::lock_guard l_lock(s_lock());
            auto l_it = s_owner_cbs().find(net->chains[i]);
            if (l_it != s_owner_cbs().end())
                l_cb = l_it->second;
        }
        if (l_cb)
            l_keys = l_cb(net->chains[i], &l_count, &l_min);
    }
    // A list that comes with a count of zero is treated as no keys, but it still has to be freed.
    // After this point the state owns the list.
    if (!l_keys || !l_count) {
        zyr_list_free_full(l_keys, free);
        log_it(ZYR_LOG_WARNING, "Certificates for net %s not found.", net->name);
        return -1;
    }
    auto *l_state = (zyr_chain_net_decree_t *)calloc(1, sizeof(zyr_chain_net_decree_t));
    if (!l_state) {
        zyr_list_free_full(l_keys, free);
        log_it(ZYR_LOG_CRITICAL, "Out of memory");
        return -2;
    }
    l_state->pkeys = l_keys;
    l_state->num_of_owners = (uint16_t)l_count;
    l_state->min_num_of_owners = l_min;
    zyr_chain_net_set_net_decree(net, l_state);
    return 0;
}

// Erasing the record frees the owner state and the decrees that load copied, so pointers obtained
// earlier from zyr_chain_net_decree_get_by_hash or zyr_chain_net_get_net_decree end here. A NULL
// network is accepted and does nothing.
int zyr_chain_net_decree_deinit(zyr_chain_net_t *net)
{
    if (!net)
        return 0;
    zyr_chain_policy_net_purge(net->id);
    std::lock_guard l_lock(s_lock());
    s_nets().erase(net->id);
    return 0;
}

// The decree returned is borrowed from the registry and must not be freed. *is_applied is written
// only when the decree is found, so the caller sets it beforehand, as apply does with false.
zyr_chain_datum_decree_t *zyr_chain_net_decree_get_by_hash(zyr_chain_net_t *net, const zyr_hash_fast_t *decree_hash,
                                                           bool *is_applied)
{
    if (!net || !decree_hash)
        return nullptr;
    std::lock_guard l_lock(s_lock());
    auto l_net = s_nets().find(net->id);
    if (l_net == s_nets().end())
        return nullptr;
    auto l_it = l_net->second.registry.find(*decree_hash);
    if (l_it == l_net->second.registry.end() || !l_it->second->decree)
        return nullptr;
    if (is_applied)
        *is_applied = l_it->second->applied;
    return l_it->second->decree;
}

// Clears only the mark, which lets apply run the decree again; what the decree changed is not
// undone. Answers -2 when the network or the hash is unknown.
int zyr_chain_net_decree_reset_applied(zyr_chain_net_t *net, const zyr_hash_fast_t *decree_hash)
{
    if (!net || !decree_hash)
        return -1;
    std::lock_guard l_lock(s_lock());
    auto l_net = s_nets().find(net->id);
    if (l_net == s_nets().end())
        return -2;
    auto l_it = l_net->second.registry.find(*decree_hash);
    if (l_it == l_net->second.registry.end())
        return -2;
    l_it->second->applied = false;
    return 0;
}

namespace zyr_decree_pvt {

// Compares type, then size, then bytes. The size test has to come before memcmp, which would
// otherwise read past the shorter key. A signature type with no matching key type (0) matches no
// owner.
bool pkey_matches_sign(const zyr_pkey_t *a_pkey, const zyr_sign_t *a_sign)
{
    zyr_pkey_type_t l_type = zyr_pkey_type_from_sign_type(a_sign->header.type);
    if (!l_type || a_pkey->header.type != l_type)
        return false;
    uint64_t l_size = 0;
    const uint8_t *l_key = zyr_sign_get_pkey(a_sign, &l_size);
    return l_key && l_size == a_pkey->header.size && !memcmp(l_key, a_pkey->pkey, l_size);
}

// The total is tested first, so the header is read only when a_total is larger than it. The sum is
// taken in 64 bits so that two large size fields cannot wrap round and pass as a small total.
bool sign_well_formed(const zyr_sign_t *a_sign, uint64_t a_total)
{
    const zyr_sign_header_t &h = a_sign->header;
    return a_total > ZYR_SIGN_HEADER_SIZE && h.sign_size && h.sign_pkey_size && h.type &&
           ZYR_SIGN_HEADER_SIZE + (uint64_t)h.sign_size + h.sign_pkey_size <= a_total;
}

// The first chain stands for the whole network; the others are not looked at.
bool first_chain_mapped(const zyr_chain_net_t *a_net)
{
    return a_net && a_net->chains_count && a_net->chains[0] && a_net->chains[0]->is_mapped;
}

void stake_key_invalidate(const zyr_chain_addr_t *a_addr)
{
    if (s_ops.stake_key_invalidate)
        s_ops.stake_key_invalidate(a_addr);
    else
        s_no_stake_service("invalidate the key");
}

// Falls back to plain invalidation when the table has no revoke operation, and that in turn falls
// back to a warning.
void stake_key_revoke(const zyr_chain_addr_t *a_addr)
{
    if (s_ops.stake_key_revoke)
        s_ops.stake_key_revoke(a_addr);
    else
        stake_key_invalidate(a_addr);
}

void stake_set_allowed_min_value(uint64_t a_net_id, uint256_t a_value)
{
    if (s_ops.stake_set_allowed_min_value)
        s_ops.stake_set_allowed_min_value(a_net_id, a_value);
    else
        s_no_stake_service("set the minimum stake value");
}

} // namespace zyr_decree_pvt

namespace {

using namespace zyr_decree_pvt;

// Valid owner signatures of the decree among the unique ones.
uint16_t s_count_valid(zyr_chain_net_t *a_net, zyr_chain_datum_decree_t *a_decree, zyr_sign_t **a_signs,
                       size_t a_count, const zyr_chain_net_decree_t *a_state)
{
    // Taken before signs_size is changed below, since the copy needs the size of the whole decree
    // with its signatures.
    const size_t l_size = zyr_chain_datum_decree_get_size(a_decree);
    // Constant for all signatures: header plus data. The signature bytes lie outside the signed
    // range, and only the signs_size field in the header differs from one check to the next.
    const size_t l_signed = ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + a_decree->data_size;
    zyr_chain_datum_decree_t *l_work = a_decree;
    const uint32_t l_prev_signs = a_decree->signs_size;
    // A mapped decree must not be written to, so the field is changed on a copy. Without memory
    // for the copy the answer is 0 valid signatures, which verify reports as -107.
    if (first_chain_mapped(a_net)) {
        l_work = (zyr_chain_datum_decree_t *)malloc(l_size);
        if (!l_work) {
            log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
            return 0;
        }
        memcpy(l_work, a_decree, l_size);
    }
    // The first owner signed with nothing before him. With signatures of 100, 120 and 90 bytes the
    // field is 0 for the first check, 100 for the second and 220 for the third.
    l_work->signs_size = 0;
    uint32_t l_sum = 0;
    uint16_t l_valid = 0;
    for (size_t i = 0; i < a_count; i++) {
        const zyr_sign_t *l_sign = a_signs[i];
        const zyr_pkey_t *l_owner = nullptr;
        // The key used for the check comes from the owner list and not from the signature, so a
        // signature by a stranger is never counted. The list is read under the lock that verify
        // holds.
        for (zyr_list_t *it = a_state->pkeys; it && !l_owner; it = it->next)
            if (pkey_matches_sign((const zyr_pkey_t *)it->data, l_sign))
                l_owner = (const zyr_pkey_t *)it->data;
        const uint64_t l_sign_size = zyr_sign_get_size(l_sign);
        if (l_owner) {
            if (sign_well_formed(l_sign, l_sign_size) &&
                !zyr_sign_verify_by_pkey(l_sign, l_work, l_signed, l_owner))
                l_valid++;
        } else {
            uint64_t l_key_size = 0;
            const uint8_t *l_key = zyr_sign_get_pkey(l_sign, &l_key_size);
            zyr_hash_fast_t l_key_hash;
            zyr_hash_fast(l_key, l_key_size, &l_key_hash);
            log_it(ZYR_LOG_WARNING, "Signature [%zu] %s failed public key verification.", i,
                   s_hash_hex(l_key_hash).c_str());
        }
        // Added for a signature that failed or has no owner too: later signers had its bytes
        // before theirs, and leaving them out would make the following signatures fail.
        l_sum += (uint32_t)l_sign_size;
        l_work->signs_size = l_sum;
    }
    // Without a copy the decree itself was changed, and its field has to be put back: the size sum
    // and the signature block depend on it. With a copy the original was never touched.
    if (l_work != a_decree)
        free(l_work);
    else
        a_decree->signs_size = l_prev_signs;
    return l_valid;
}

// ---- the common decrees, one row each ----
//
// A row names the decree's subtype, when its fields are read (always, or only once the decree
// is applied, or applied with its anchor), the fields with the warning and code each failed
// read answers, the chain the decree must name (any chain of the network, or one of the
// validator consensus), and the step that checks and applies what was read.

enum class field_kind : uint8_t {
    // Has to stay the first enumerator, with value 0. The unused places of a row's field array are
    // zero-initialised and are skipped because they read as NONE.
    NONE,
    VALUE,            // zyr_chain_datum_decree_get_value
    FEE,              // zyr_chain_datum_decree_get_fee
    MIN_OWNERS,       // zyr_chain_datum_decree_get_min_owners
    HASH,             // zyr_chain_datum_decree_get_hash
    STAKE_VALUE,      // zyr_chain_datum_decree_get_stake_value
    SIGNING_ADDR,     // zyr_chain_datum_decree_get_stake_signing_addr
    SIGNER_NODE,      // zyr_chain_datum_decree_get_stake_signer_node_addr
    STAKE_MIN_VALUE,  // zyr_chain_datum_decree_get_stake_min_value
    MIN_SIGNERS,      // zyr_chain_datum_decree_get_stake_min_signers_count
    ACTION,           // zyr_chain_datum_decree_get_action
    SIGN_TYPE,        // zyr_chain_datum_decree_get_signature_type
    BAN_ADDR,         // zyr_chain_datum_decree_get_ban_addr (a NULL address fails too)
    BLOCKGEN_PERIOD,  // zyr_chain_datum_decree_get_empty_block_every_times
    PKEY,             // zyr_chain_datum_decree_get_pkey (borrowed)
    POLICY,           // zyr_chain_datum_decree_get_policy (borrowed)
};

// What the fields of a row read into; each kind has its own place.
struct decree_fields {
    // Written by six kinds: VALUE, FEE, MIN_OWNERS, STAKE_VALUE, STAKE_MIN_VALUE and MIN_SIGNERS.
    // A row can name only one of them, since a second read would overwrite the first.
    uint256_t value = {};
    zyr_hash_fast_t hash = {};
    zyr_chain_addr_t addr = {};
    uint64_t node = 0;
    uint8_t action = 0;
    uint32_t sign_type = 0;
    const char *ban_addr = nullptr;
    uint16_t period = 0;
    zyr_pkey_t *pkey = nullptr;
    void *policy = nullptr;
};

// True when the decree holds the field.
bool s_read_field(field_kind a_kind, const zyr_chain_datum_decree_t *a_decree, decree_fields &a_out)
{
    switch (a_kind) {
    case field_kind::NONE: return true;
    case field_kind::VALUE: return !zyr_chain_datum_decree_get_value(a_decree, &a_out.value);
    case field_kind::FEE: return !zyr_chain_datum_decree_get_fee(a_decree, &a_out.value);
    case field_kind::MIN_OWNERS: return !zyr_chain_datum_decree_get_min_owners(a_decree, &a_out.value);
    case field_kind::HASH: return !zyr_chain_datum_decree_get_hash(a_decree, &a_out.hash);
    case field_kind::STAKE_VALUE: return !zyr_chain_datum_decree_get_stake_value(a_decree, &a_out.value);
    case field_kind::SIGNING_ADDR: return !zyr_chain_datum_decree_get_stake_signing_addr(a_decree, &a_out.addr);
    case field_kind::SIGNER_NODE: return !zyr_chain_datum_decree_get_stake_signer_node_addr(a_decree, &a_out.node);
    case field_kind::STAKE_MIN_VALUE: return !zyr_chain_datum_decree_get_stake_min_value(a_decree, &a_out.value);
    case field_kind::MIN_SIGNERS: return !zyr_chain_datum_decree_get_stake_min_signers_count(a_decree, &a_out.value);
    case field_kind::ACTION: return !zyr_chain_datum_decree_get_action(a_decree, &a_out.action);
    case field_kind::SIGN_TYPE: return !zyr_chain_datum_decree_get_signature_type(a_decree, &a_out.sign_type);
    case field_kind::BAN_ADDR: return !zyr_chain_datum_decree_get_ban_addr(a_decree, &a_out.ban_addr) && a_out.ban_addr;
    case field_kind::BLOCKGEN_PERIOD:
        return !zyr_chain_datum_decree_get_empty_block_every_times(a_decree, &a_out.period);
    case field_kind::PKEY: return (a_out.pkey = zyr_chain_datum_decree_get_pkey(a_decree)) != nullptr;
    case field_kind::POLICY: return (a_out.policy = zyr_chain_datum_decree_get_policy(a_decree)) != nullptr;
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return false;
}

struct field_row {
    field_kind kind;
    const char *warning; // logged when the decree does not hold the field
    int code;            // answered then
};

// Verify calls the handler with neither apply nor anchored set, so rows that are not ALWAYS pass
// verification unread and their errors appear only on apply.
enum class read_when : uint8_t { ALWAYS, APPLYING, APPLYING_ANCHORED };
enum class chain_need : uint8_t { NONE, ANY, TESSAL };

// The decree being handled and what its row read.
struct decree_call {
    zyr_chain_datum_decree_t *decree;
    zyr_chain_net_t *net;
    bool apply;
    bool anchored;
    decree_fields f;
    zyr_chain_t *chain = nullptr; // the decree's chain, when the row needs one
};

using decree_step_t = int (*)(decree_call &);

struct decree_row {
    uint16_t sub_type;
    read_when when;
    // Read in this order, and the first one missing decides the answer. At most four fit, as many
    // as the stake approval uses.
    field_row fields[4];
    chain_need chain;
    decree_step_t step;
};

// The fee goes to the wallet named in the decree or, when it names none, to the one already in
// force for the network. Answers -111 when there is neither. Nothing beyond the fee value is
// checked until the decree is anchored.
int s_step_fee(decree_call &c)
{
    if (!c.anchored)
        return 0;
    zyr_chain_addr_t l_addr = {};
    if (zyr_chain_datum_decree_get_fee_addr(c.decree, &l_addr)) {
        uint256_t l_cur;
        // The address is cleared on failure so that the blank test below does not depend on what
        // the failed call left in it.
        if (!zyr_chain_net_tx_get_fee(c.net->id, &l_cur, &l_addr))
            l_addr = {};
    }
    if (zyr_chain_addr_is_blank(&l_addr)) {
        log_it(ZYR_LOG_WARNING, "Fee wallet address not set.");
        return -111;
    }
    if (!c.apply)
        return 0;
    if (!zyr_chain_net_tx_set_fee(c.net->id, c.f.value, &l_addr))
        log_it(ZYR_LOG_ERROR, "Can't set fee value for network %s", c.net->name);
    return 0;
}

// An owners record holds one key record that must fill it exactly.
const zyr_pkey_t *s_owner_key(const zyr_tsd_t *a_rec)
{
    const zyr_pkey_t *l_key = (const zyr_pkey_t *)a_rec->data;
    return a_rec->size >= ZYR_PKEY_HEADER_SIZE && ZYR_PKEY_HEADER_SIZE + (uint64_t)l_key->header.size == a_rec->size
               ? l_key
               : nullptr;
}

// Replaces the network's owner list with the usable keys of the decree. Malformed records are
// skipped, and -104 is answered only when none is left. Without apply it stops after that check.
int s_step_owners(decree_call &c)
{
    uint16_t l_count = 0;
    zyr_list_t *l_owners = zyr_chain_datum_decree_get_owners(c.decree, &l_count);
    if (!l_owners) {
        log_it(ZYR_LOG_WARNING, "Can't get ownners from decree.");
        return -104;
    }
    // The getter's count covers all records; it is counted again so that num_of_owners agrees with
    // the keys that are kept.
    l_count = 0;
    for (zyr_list_t *it = l_owners; it; it = it->next)
        if (s_owner_key((const zyr_tsd_t *)it->data))
            l_count++;
    if (!l_count) {
        zyr_list_free(l_owners);
        log_it(ZYR_LOG_WARNING, "Can't get ownners from decree.");
        return -104;
    }
    if (!c.apply) {
        zyr_list_free(l_owners);
        return 0;
    }
    // The records point into the decree: the state keeps copies of its own.
    zyr_list_t *l_copies = nullptr;
    for (zyr_list_t *it = l_owners; it; it = it->next) {
        const zyr_tsd_t *l_rec = (const zyr_tsd_t *)it->data;
        const zyr_pkey_t *l_key = s_owner_key(l_rec);
        if (!l_key)
            continue;
        size_t l_size = l_rec->size;
        void *l_copy = malloc(l_size);
        if (!l_copy) {
            zyr_list_free(l_owners);
            zyr_list_free_full(l_copies, free);
            log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
            return -2;
        }
        memcpy(l_copy, l_key, l_size);
        l_copies = zyr_list_append(l_copies, l_copy);
    }
    // Frees only the nodes: the records belong to the decree.
    zyr_list_free(l_owners);
    std::lock_guard l_lock(s_lock());
    zyr_chain_net_decree_t *l_state = zyr_chain_net_get_net_decree(c.net);
    if (!l_state) {
        zyr_list_free_full(l_copies, free);
        return -404;
    }
    // Done under the same lock that verify holds while it walks this list, so no check can meet a
    // freed key.
    zyr_list_free_full(l_state->pkeys, free);
    l_state->pkeys = l_copies;
    l_state->num_of_owners = l_count;
    return 0;
}

int s_step_owners_min(decree_call &c)
{
    const uint256_t &l_min = c.f.value;
    // Accepts 1 to 65535, which is what the 16-bit state field holds; 65536 would be stored as 0.
    // Zero is refused because verify would then pass a decree without a single valid owner
    // signature.
    if (s_is_zero(l_min) || l_min.hi || l_min.lo > UINT16_MAX) {
        char *l_text = zyr_uint256_uninteger_to_char(l_min);
        log_it(ZYR_LOG_WARNING, "Illegal min number of owners %s", l_text ? l_text : "");
        free(l_text);
        return -116;
    }
    if (!c.apply)
        return 0;
    std::lock_guard l_lock(s_lock());
    zyr_chain_net_decree_t *l_state = zyr_chain_net_get_net_decree(c.net);
    if (!l_state)
        return -404;
    l_state->min_num_of_owners = (uint16_t)l_min.lo;
    return 0;
}

int s_step_stake_approve(decree_call &c)
{
    if (!c.anchored)
        return 0;
    // Without a stake registry no key or node has an active delegation yet.
    int l_rc = s_ops.stake_verify_key_and_node ? s_ops.stake_verify_key_and_node(&c.f.addr, c.f.node)
                                               : (zyr_chain_addr_is_blank(&c.f.addr) || !c.f.node);
    if (l_rc) {
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "Key and node verification error");
        return -109;
    }
    if (!c.apply)
        return 0;
    // The key is optional here: it is not among the row's fields, and what the getter returns is
    // passed on even when it is NULL.
    if (s_ops.stake_key_delegate)
        s_ops.stake_key_delegate(c.net, &c.f.addr, &c.f.hash, c.f.value, c.f.node,
                                 zyr_chain_datum_decree_get_pkey(c.decree));
    else
        s_no_stake_service("delegate the key");
    return 0;
}

int s_step_stake_invalidate(decree_call &c)
{
    if (!c.anchored)
        return 0;
    uint16_t l_min = zyr_chain_tessal_get_min_validators_count(c.net->id);
    // One key less must not go below the minimum. With a minimum of 3 and 3 keys the decree is
    // refused with -116; with 4 keys it goes ahead and leaves 3.
    if (l_min == s_stake_total_keys(c.net->id)) {
        log_it(ZYR_LOG_WARNING, "Can't invalidate stake in net %s: results in minimum validators count %hu underflow",
               c.net->name, l_min);
        return -116;
    }
    if (!c.apply)
        return 0;
    stake_key_revoke(&c.f.addr);
    return 0;
}

int s_step_stake_min_value(decree_call &c)
{
    if (c.apply)
        stake_set_allowed_min_value(c.net->id, c.f.value);
    return 0;
}

int s_step_min_validators_count(decree_call &c)
{
    if (!c.anchored)
        return 0;
    uint16_t l_count = (uint16_t)c.f.value.lo;
    uint16_t l_total = (uint16_t)s_stake_total_keys(c.net->id);
    // A minimum above the number of present keys could not be met: 5 against 4 keys gives -116,
    // while 4 against 4 is accepted.
    if (l_total < l_count) {
        log_it(ZYR_LOG_WARNING,
               "Minimum validators count by decree %hu is greater than total validators count %hu in network %s",
               l_count, l_total, c.net->name);
        return -116;
    }
    if (!c.apply)
        return 0;
    (void)zyr_chain_tessal_set_min_validators_count(c.chain, l_count);
    return 0;
}

// Serves both ban and unban, told apart by the subtype. The list is checked without regard to
// apply or anchored, so a ban of an address already listed, or an unban of one that is not,
// already fails in verify with -112.
int s_step_ban(decree_call &c)
{
    const bool l_ban = c.decree->sub_type == ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BAN;
    const char *l_addr = c.f.ban_addr;
    bool l_banned = zyr_http_ban_list_client_check(l_addr, nullptr, nullptr);
    if (l_ban && l_banned) {
        log_it(ZYR_LOG_ERROR, "Can't ban addr %s: already banlisted", l_addr);
        return -112;
    }
    if (!l_ban && !l_banned)
        return -112;
    if (!c.apply)
        return 0;
    if (l_ban) {
        zyr_hash_fast_t l_hash;
        // The entry is stored with the hash of the whole decree, signatures included, and with the
        // decree's creation time, not the time of applying.
        zyr_hash_fast(c.decree, zyr_chain_datum_decree_get_size(c.decree), &l_hash);
        (void)zyr_http_ban_list_client_add(l_addr, l_hash.raw, (zyr_time_t)c.decree->ts_created);
    } else
        (void)zyr_http_ban_list_client_remove(l_addr);
    return 0;
}

int s_step_reward(decree_call &c)
{
    if (!c.apply)
        return 0;
    // The reward is recorded together with the chain's present atom count, or 0 when the chain
    // offers no count.
    uint64_t l_atoms = c.chain->cb.callback_count_atom ? c.chain->cb.callback_count_atom(c.chain) : 0;
    return zyr_chain_net_add_reward(c.net, c.f.value, l_atoms) ? -116 : 0;
}

int s_step_validator_max_weight(decree_call &c)
{
    // The weight is a fraction of one, so 0.35 means 35 percent. The comparison is strict: exactly
    // 1.0 is refused with -116.
    if (!s_less(c.f.value, zyr_uint256_scan_decimal("1.0"))) {
        log_it(ZYR_LOG_WARNING, "Percent must be lower than 100%%");
        return -116;
    }
    if (!c.apply)
        return 0;
    if (s_ops.stake_set_percent_max)
        s_ops.stake_set_percent_max(c.net->id, c.f.value);
    else
        s_no_stake_service("set the maximum validator weight");
    return 0;
}

int s_step_emergency_validators(decree_call &c)
{
    if (c.apply)
        (void)zyr_chain_tessal_set_emergency_validator(c.chain, c.f.action != 0, c.f.sign_type, &c.f.hash);
    return 0;
}

int s_step_check_signs_structure(decree_call &c)
{
    if (c.apply)
        (void)zyr_chain_tessal_set_signs_struct_check(c.chain, c.f.action != 0);
    return 0;
}

// Has no apply test of its own because its row is APPLYING_ANCHORED and the handler returns before
// the step otherwise. Changing the row's read_when would make a mere check change the key.
int s_step_stake_update(decree_call &c)
{
    if (s_ops.stake_pkey_update)
        s_ops.stake_pkey_update(c.net, c.f.pkey);
    else
        s_no_stake_service("update the key");
    return 0;
}

// Relies on its APPLYING row in the same way: the handler gets here only with apply set. The
// policy module's answer becomes the answer of the decree.
int s_step_policy(decree_call &c)
{
    // The policy module keeps its own copy.
    return zyr_chain_policy_apply((zyr_chain_policy_t *)c.f.policy, c.net->id);
}

int s_step_event_pkey(decree_call &c)
{
    if (!c.anchored)
        return 0;
    const bool l_add = c.decree->sub_type == ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EVENT_PKEY_ADD;
    // The ledger check answers 0 for a key it knows, hence the negation. Adding needs an unknown
    // key and removing a known one; both refusals give -116, while a failure of the ledger
    // operation itself gives -118.
    bool l_known = !zyr_ledger_event_pkey_check(c.net->ledger, &c.f.hash);
    if (l_add && l_known) {
        log_it(ZYR_LOG_WARNING, "Event pkey already exists in ledger");
        return -116;
    }
    if (!l_add && !l_known) {
        log_it(ZYR_LOG_WARNING, "Event pkey not found in ledger");
        return -116;
    }
    if (!c.apply)
        return 0;
    int l_rc;
    if (l_add) {
        if ((l_rc = zyr_ledger_event_pkey_add(c.net->ledger, &c.f.hash))) {
            log_it(ZYR_LOG_INFO, "Error adding event pkey to ledger: %d", l_rc);
            return -118;
        }
    } else if ((l_rc = zyr_ledger_event_pkey_rm(c.net->ledger, &c.f.hash))) {
        log_it(ZYR_LOG_ERROR, "Error removing event pkey from ledger: %d", l_rc);
        return -118;
    }
    return 0;
}

// Runs only for an applied and anchored decree, by its row. A non-zero answer of the consensus
// reaches apply, which then leaves the decree unapplied.
int s_step_blockgen(decree_call &c)
{
    return zyr_chain_tessal_set_empty_block_every_times(c.chain, c.f.period);
}

using F = field_kind;
constexpr const char *c_no_value = "Can't get value from decree.";
constexpr const char *c_no_action = "Can't get action from decree.";
constexpr const char *c_no_signing_addr = "Can't get signing address from decree.";

// A new subtype needs one row here and, if no step fits, a new step. Subtypes have to be unique.
// The codes are not unique across rows: -105 means a missing hash in one and a missing minimum in
// another, so a code can only be read together with the subtype.
const decree_row c_common_decrees[] = {
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, read_when::ALWAYS,
     {{F::FEE, "Can't get fee value from decree.", -103}}, chain_need::NONE, s_step_fee},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS, read_when::ALWAYS, {}, chain_need::NONE, s_step_owners},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS_MIN, read_when::ALWAYS,
     {{F::MIN_OWNERS, "Can't get min number of ownners from decree.", -105}}, chain_need::NONE, s_step_owners_min},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE, read_when::ALWAYS,
     {{F::HASH, "Can't get tx hash from decree.", -105},
      {F::STAKE_VALUE, "Can't get stake value from decree.", -106},
      {F::SIGNING_ADDR, c_no_signing_addr, -107},
      {F::SIGNER_NODE, "Can't get signer node address from decree.", -108}},
     chain_need::NONE, s_step_stake_approve},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, read_when::ALWAYS,
     {{F::SIGNING_ADDR, c_no_signing_addr, -105}}, chain_need::NONE, s_step_stake_invalidate},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE, read_when::ALWAYS,
     {{F::STAKE_MIN_VALUE, "Can't get min stake value from decree.", -105}}, chain_need::NONE,
     s_step_stake_min_value},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALIDATORS_COUNT, read_when::ALWAYS,
     {{F::MIN_SIGNERS, "Can't get min stake value from decree.", -105}}, chain_need::TESSAL,
     s_step_min_validators_count},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BAN, read_when::ALWAYS,
     {{F::BAN_ADDR, "Can't get ban address from decree.", -114}}, chain_need::NONE, s_step_ban},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_UNBAN, read_when::ALWAYS,
     {{F::BAN_ADDR, "Can't get ban address from decree.", -114}}, chain_need::NONE, s_step_ban},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_REWARD, read_when::ALWAYS, {{F::VALUE, c_no_value, -103}},
     chain_need::TESSAL, s_step_reward},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT, read_when::ALWAYS, {{F::VALUE, c_no_value, -103}},
     chain_need::TESSAL, s_step_validator_max_weight},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EMERGENCY_VALIDATORS, read_when::ALWAYS,
     {{F::ACTION, c_no_action, -103},
      {F::SIGN_TYPE, "Can't get signature type from decree.", -113},
      {F::HASH, "Can't get validator hash from decree.", -105}},
     chain_need::TESSAL, s_step_emergency_validators},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_CHECK_SIGNS_STRUCTURE, read_when::ALWAYS, {{F::ACTION, c_no_action, -103}},
     chain_need::TESSAL, s_step_check_signs_structure},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_UPDATE, read_when::APPLYING_ANCHORED,
     {{F::PKEY, "Can't get pkey from decree.", -105}}, chain_need::NONE, s_step_stake_update},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_POLICY, read_when::APPLYING,
     {{F::POLICY, "Can't get policy from decree.", -105}}, chain_need::NONE, s_step_policy},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EVENT_PKEY_ADD, read_when::ALWAYS,
     {{F::HASH, "Can't get event pkey hash from decree.", -114}}, chain_need::ANY, s_step_event_pkey},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EVENT_PKEY_REMOVE, read_when::ALWAYS,
     {{F::HASH, "Can't get event pkey hash from decree.", -114}}, chain_need::ANY, s_step_event_pkey},
    {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BLOCKGEN, read_when::APPLYING_ANCHORED,
     {{F::BLOCKGEN_PERIOD, "Can't get empty blockgen period from decree.", -105}}, chain_need::TESSAL,
     s_step_blockgen},
};

// Order matters: the row is found, then rows waiting for apply are passed with 0, then fields are
// read, then the chain is found, and only then does the step run. A step can therefore rely on its
// fields and on a chain that is set when its row asks for one. An unknown subtype answers -1.
int s_common_decree_handler(zyr_chain_datum_decree_t *a_decree, zyr_chain_net_t *a_net, bool a_apply, bool a_anchored)
{
    if (!a_decree || !a_net) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_common_decree_handler", 374, "Sanity check error");
        return -112;
    }
    const decree_row *l_row = nullptr;
    for (const decree_row &r : c_common_decrees)
        if (r.sub_type == a_decree->sub_type)
            l_row = &r;
    if (!l_row)
        return -1;
    // Answers 0 without looking at the contents. A policy decree, for example, passes here in
    // verify, and a missing policy shows up as -105 only when it is applied.
    if ((l_row->when == read_when::APPLYING && !a_apply) ||
        (l_row->when == read_when::APPLYING_ANCHORED && (!a_apply || !a_anchored)))
        return 0;
    decree_call l_call{a_decree, a_net, a_apply, a_anchored, {}};
    for (const field_row &f : l_row->fields)
        if (f.kind != field_kind::NONE && !s_read_field(f.kind, a_decree, l_call.f)) {
            log_it(ZYR_LOG_WARNING, "%s", f.warning);
            return f.code;
        }
    if (l_row->chain == chain_need::TESSAL) {
        if (int l_rc = s_tessal_chain(a_decree, a_net, &l_call.chain))
            return l_rc;
    } else if (l_row->chain == chain_need::ANY && !(l_call.chain = zyr_chain_find_by_id(a_net->id, a_decree->chain_id))) {
        log_it(ZYR_LOG_WARNING, "Specified chain not found");
        return -106;
    }
    return l_row->step(l_call);
}

} // namespace

// Answers 0 for a decree that can be loaded. It may change signs_size for a moment while counting
// signatures and restores it, so the decree has to be writable unless the network's first chain is
// mapped, and nobody else should read it meanwhile.
int zyr_chain_net_decree_verify(zyr_chain_net_t *net, zyr_chain_datum_decree_t *decree, size_t data_size,
                                const zyr_hash_fast_t *decree_hash)
{
    if (!net || !decree)
        return -112;
    // Has to come before the next test, which reads data_size and signs_size from the header.
    if (data_size < ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE) {
        log_it(ZYR_LOG_WARNING, "Decree size is too small");
        return -120;
    }
    // Summed in 64 bits, so large size fields cannot wrap round to a matching total. An exact
    // match also refuses trailing bytes that no size field accounts for.
    if (data_size != ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + (uint64_t)decree->data_size + decree->signs_size) {
        log_it(ZYR_LOG_WARNING, "Decree size is invalid");
        return -121;
    }
    if (decree->net_id != net->id) {
        log_it(ZYR_LOG_WARNING, "Decree net id is invalid");
        return -122;
    }
    if (decree_hash && zyr_chain_net_decree_get_by_hash(net, decree_hash, nullptr)) {
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "Decree with hash %s is already present", s_hash_hex(*decree_hash).c_str());
        return -123;
    }
    if (!decree->signs_size) {
        log_it(ZYR_LOG_WARNING, "Decree data sign not found");
        return -100;
    }
    size_t l_signs_size = 0;
    uint8_t *l_signs_block = zyr_chain_datum_decree_get_signs(decree, &l_signs_size);
    size_t l_count = 0; // no limit
    zyr_sign_t **l_signs = zyr_sign_get_unique_signs(l_signs_block, l_signs_size, &l_count);
    int l_ret = 0;
    {
        // Held through the whole count, because the owners step could otherwise free the keys
        // being compared. It is released before the handler runs.
        std::lock_guard l_lock(s_lock());
        zyr_chain_net_decree_t *l_state = zyr_chain_net_get_net_decree(net);
        if (!l_state) {
            log_it(ZYR_LOG_ERROR, "Decree module hasn't been initialized yet");
            // The cheap count comes before any cryptography. With a minimum of 3, two unique
            // signatures give -106 at once, while three of which one is invalid give -107 after
            // checking.
            l_ret = -404;
        } else if (l_count < l_state->min_num_of_owners) {
            log_it(ZYR_LOG_WARNING, "Not enough unique signatures, get %zu from %hu", l_count,
                   l_state->min_num_of_owners);
            l_ret = -106;
        } else {
            uint16_t l_valid = s_count_valid(net, decree, l_signs, l_count, l_state);
            if (l_valid < l_state->min_num_of_owners) {
                log_it(ZYR_LOG_WARNING, "Not enough valid signatures, get %hu from %hu", l_valid,
                       l_state->min_num_of_owners);
                l_ret = -107;
            }
        }
    }
    free(l_signs);
    if (l_ret)
        return l_ret;
    switch (decree->type) {
    case ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON:
        // Dry run: neither apply nor anchored is set, so the steps check what they can and change
        // nothing.
        l_ret = s_common_decree_handler(decree, net, false, false);
        break;
    // Only the size, network and signature checks apply to this type; its contents are not
    // examined here.
    case ZYR_CHAIN_DATUM_DECREE_TYPE_SERVICE:
        return 0;
    default:
        log_it(ZYR_LOG_WARNING, "Decree type is undefined!");
        l_ret = -100;
    }
    if (l_ret)
        log_it(ZYR_LOG_WARNING, "TSD checking error. Decree verification failed");
    return l_ret;
}

// Puts the decree into the registry as not applied. Answers 0 when stored, 1 when the hash is
// already there (the stored one is kept), -1 for unusable arguments, malformed bytes or an unknown
// network, and -2 when memory runs out. Signatures are not checked here; that is the work of
// verify.
int zyr_chain_net_decree_load(zyr_chain_t *chain, const zyr_chain_datum_decree_t *decree, size_t decree_size,
                              const zyr_hash_fast_t *decree_hash)
{
    if (!chain || !decree || !decree_hash || !zyr_chain_datum_decree_from_bytes(decree, decree_size))
        return -1;
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    if (!l_net)
        return -1;
    std::lock_guard l_lock(s_lock());
    try {
        // Creates the network's record when there is none, so decrees can be loaded before init.
        // The state is then still NULL, and init later fills it in the same record.
        auto &l_reg = s_nets()[l_net->id].registry;
        auto &l_slot = l_reg[*decree_hash];
        if (l_slot && l_slot->decree)
            return 1;
        auto l_entry = std::make_unique<decree_entry>();
        // A mapped chain keeps the bytes itself, so the entry only points to them. The mapping has
        // to last as long as the entry, and the decree must be treated as read-only despite the
        // cast.
        if (chain->is_mapped) {
            l_entry->decree = const_cast<zyr_chain_datum_decree_t *>(decree);
        } else {
            l_entry->decree = (zyr_chain_datum_decree_t *)malloc(decree_size);
            if (!l_entry->decree) {
                // Removes the empty slot that the lookup above created. Left behind, it would make
                // zyr_chain_net_decree_get_by_hash follow a null entry. The slot reference is not
                // used after this.
                l_reg.erase(*decree_hash);
                log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
                return -2;
            }
            memcpy(l_entry->decree, decree, decree_size);
            // Set only once the copy exists, so an entry dropped earlier frees nothing.
            l_entry->owned = true;
        }
        l_slot = std::move(l_entry);
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return -2;
    }
    return 0;
}

// Runs a loaded decree once. Answers -111 when it is not in the registry, -109 when it was applied
// before, and otherwise the handler's code. After a failure the mark stays unset and the call can
// be repeated.
int zyr_chain_net_decree_apply(zyr_chain_net_t *net, const zyr_hash_fast_t *decree_hash)
{
    bool l_applied = false;
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_decree_get_by_hash(net, decree_hash, &l_applied);
    if (!l_decree)
        return -111;
    if (l_applied)
        return -109;
    // Decrees of other types have no action here and are simply marked as applied.
    int l_rc = l_decree->type == ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON
                   ? s_common_decree_handler(l_decree, net, true, true)
                   : 0;
    if (l_rc)
        return l_rc;
    // The lock was not held while the handler ran, so the entry is looked up again: the network's
    // record may have been erased by then, and an iterator from before would be invalid.
    std::lock_guard l_lock(s_lock());
    auto l_net = s_nets().find(net->id);
    if (l_net != s_nets().end()) {
        auto l_it = l_net->second.registry.find(*decree_hash);
        if (l_it != l_net->second.registry.end())
            l_it->second->applied = true;
    }
    return 0;
}
