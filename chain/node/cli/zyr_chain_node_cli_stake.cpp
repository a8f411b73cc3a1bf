/*
 * The "srv_stake" command; see zyr_chain_node_cli_stake.h. Options are exact words looked
 * up from a fixed position on; the word after an option is its value.
 */
#include "chain/node/cli/zyr_chain_node_cli_stake.h"
#include "chain/node/cli/zyr_chain_node_cli_stake_internal.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_math_convert.h"

// Dispatches the stake command and supplies the helpers its subcommands share. The entry function
// checks the arguments, builds a ctx around them and the reply, and calls the function that a
// table pairs with the subcommand word; that function's return value becomes the command's result.
// The helpers convert amounts, hashes and node addresses between text and numbers, multiply and
// divide 256-bit amounts by 64-bit numbers, and put a finished transaction into the mempool. They
// keep no state between calls.
#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace zyr_stake_cli {

bool is_zero(uint256_t a) { return !a.hi && !a.lo; }

// A coin amount when the text has a point and no "+", else a whole number of mivanto.
uint256_t amount(const char *a_text)
{
    // A null text counts as zero, so an option's value can be passed without testing it first; a
    // caller then cannot tell a missing amount from a zero one.
    if (!a_text)
        return uint256_0;
    // The plus is tested because exponent notation may contain a point as well: "1.5" is read as
    // coins, but "1.5e+3" as a whole number.
    return strchr(a_text, '.') && !strchr(a_text, '+') ? zyr_uint256_scan_decimal(a_text)
                                                       : zyr_uint256_scan_uninteger(a_text);
}

std::string coins(uint256_t v)
{
    // One conversion yields both notations: the whole number is its return value and the coin text
    // comes back through the pointer. Here just the second is used.
    const char *l_coins = nullptr;
    zyr_uint256_to_char(v, &l_coins);
    return l_coins ? l_coins : "0.0";
}
std::string whole(uint256_t v)
{
    const char *l_whole = zyr_uint256_to_char(v, nullptr);
    return l_whole ? l_whole : "0";
}

std::string hex(const zyr_hash_fast_t &h)
{
    char l_text[67] = {};
    zyr_chain_hash_fast_to_hex_str(&h, l_text);
    return l_text;
}

// The hash in the command's hash format.
std::string hash_text(const zyr_hash_fast_t &h, const char *a_form)
{
    // Any format word other than "hex" gives base58, so the word has to be validated before it
    // gets here.
    if (!strcmp(a_form, "hex"))
        return hex(h);
    char l_text[ZYR_ENC_BASE58_ENCODE_SIZE(sizeof(h.raw)) + 1] = {};
    zyr_enc_base58_encode(h.raw, sizeof(h.raw), l_text);
    return l_text;
}

std::string node_text(uint64_t a_addr)
{
    char l_text[32];
    // Each shift brings one 16-bit group to the bottom and the cast cuts off the rest, highest
    // group first. 0x0001000200030004 becomes "0001::0002::0003::0004", which is 22 characters and
    // fits the buffer.
    snprintf(l_text, sizeof l_text, "%04hX::%04hX::%04hX::%04hX", (unsigned short)(a_addr >> 48),
             (unsigned short)(a_addr >> 32), (unsigned short)(a_addr >> 16), (unsigned short)a_addr);
    return l_text;
}

// Four 16-bit groups (highest first) or "0x" and one 64-bit hexadecimal number.
bool node_from_text(const char *a_text, uint64_t *a_out)
{
    unsigned short g[4];
    char l_tail;
    // The final %c is there to catch trailing text: "1::2::3::4" fills four fields and is accepted
    // as 0x0001000200030004, while "1::2::3::4z" fills five and is refused. Leading zeros may be
    // left out.
    if (sscanf(a_text, "%4hX::%4hX::%4hX::%4hX%c", &g[0], &g[1], &g[2], &g[3], &l_tail) == 4) {
        *a_out = (uint64_t)g[0] << 48 | (uint64_t)g[1] << 32 | (uint64_t)g[2] << 16 | g[3];
        return true;
    }
    unsigned long long v;
    // The same trailing check applies here. At most 16 digits are read, so a 17th digit lands in
    // %c, raises the count to 2 and the number is refused instead of being cut short. On failure
    // *a_out keeps its old value.
    if ((a_text[0] == '0' && (a_text[1] == 'x' || a_text[1] == 'X')) &&
        sscanf(a_text, "0x%16llx%c", &v, &l_tail) == 1) {
        *a_out = v;
        return true;
    }
    return false;
}

// a × m; false when the product does not fit in 256 bits.
bool mul_u64(uint256_t a, uint64_t m, uint256_t *out)
{
    // Long multiplication in 64-bit limbs, lowest first. Each line adds the upper half of the
    // previous product as carry. A product of two 64-bit numbers plus a 64-bit carry still fits in
    // 128 bits, so no step overflows.
    uint128_t l_lo_lo = (uint128_t)(uint64_t)a.lo * m;
    uint128_t l_lo_hi = (uint128_t)(uint64_t)(a.lo >> 64) * m + (l_lo_lo >> 64);
    uint128_t l_hi_lo = (uint128_t)(uint64_t)a.hi * m + (l_lo_hi >> 64);
    uint128_t l_hi_hi = (uint128_t)(uint64_t)(a.hi >> 64) * m + (l_hi_lo >> 64);
    // What remains above the top limb would be bits 256 and up, so the product does not fit; out
    // is left untouched in that case.
    if (l_hi_hi >> 64)
        return false;
    // The shift drops the upper half of the middle product, which has already been carried into
    // the next limb, so it is not counted twice.
    out->lo = (l_lo_hi << 64) | (uint64_t)l_lo_lo;
    out->hi = (l_hi_hi << 64) | (uint64_t)l_hi_lo;
    return true;
}

// a / d, whole-number division.
uint256_t div_u64(uint256_t a, uint64_t d)
{
    // Long division with the highest limb first; d must not be zero. Each limb is replaced by its
    // quotient as the loop goes on.
    uint64_t l_limbs[4] = {(uint64_t)(a.hi >> 64), (uint64_t)a.hi, (uint64_t)(a.lo >> 64), (uint64_t)a.lo};
    uint128_t l_rem = 0;
    for (uint64_t &l : l_limbs) {
        // The remainder is below d, so it fits in 64 bits and the shifted sum fits in 128; for the
        // same reason each quotient fits its limb. Dividing 2^64 by 2, the third limb 1 gives 0
        // with remainder 1, and the fourth then gives 2^63.
        uint128_t l_cur = (l_rem << 64) | l;
        l = (uint64_t)(l_cur / d);
        l_rem = l_cur % d;
    }
    return {(uint128_t)l_limbs[0] << 64 | l_limbs[1], (uint128_t)l_limbs[2] << 64 | l_limbs[3]};
}

void add_str(json_object *o, const char *k, const std::string &v)
{
    json_object_object_add(o, k, json_object_new_string(v.c_str()));
}

// True only if every byte of the address structure is zero, the state of an address that was
// cleared and never filled in.
bool addr_blank(const zyr_chain_addr_t &a)
{
    static const zyr_chain_addr_t s_blank = {};
    return !memcmp(&a, &s_blank, sizeof a);
}

// Both limits are themselves allowed values.
bool tax_ok(uint256_t a_tax) { return compare256(a_tax, c_tax_min) >= 0 && compare256(a_tax, c_tax_max) <= 0; }

// Wraps the transaction into a datum in the mempool of the network's transaction chain: the
// hash text, or NULL.
char *mempool_put(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const char *a_form)
{
    // Null is returned for a network without such a chain, for a datum that cannot be created and
    // when the mempool call itself gives null, so a caller cannot tell these apart by the result.
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(a_net, CHAIN_TYPE_TX);
    if (!l_chain)
        return nullptr;
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, a_tx, zyr_chain_datum_tx_get_size(a_tx));
    if (!l_datum) {
        log_it(ZYR_LOG_CRITICAL, "Not enough memory");
        return nullptr;
    }
    char *l_hash = zyr_chain_mempool_datum_add(l_datum, l_chain, a_form);
    // The datum is released whether or not it was added. The transaction is not freed here and
    // stays with the caller.
    free(l_datum);
    return l_hash;
}

const char c_help[] =
    "\t\t=== Commands for work with orders ===\n"
    "srv_stake order create [fee] -net <net_name> -value <value> -cert <priv_cert_name> [-H {hex(default) | "
    "base58}]\n"
    "\tCreates an order declaring the minimum fee that the validator agrees to for process a transaction.\n"
    "srv_stake order create validator -net <net_name> -value_min <minimum_stake_value> -value_max "
    "<maximum_stake_value> -tax <percent> -cert <priv_cert_name> [-node_addr <for_validator_node>] [-H "
    "{hex(default) | base58}]\n"
    "\tCreates an order declaring wanted tax and minimum/maximum stake value that the validator agrees to work.\n"
    "srv_stake order create staker -net <net_name> -w <wallet_with_m_tokens> -value <stake_value> -fee <value> -tax "
    "<percent> [-addr <for_tax_collecting>]  [-cert <for_order_signing>] [-H {hex(default) | base58}]\n"
    "\tCreates an order allowing the validator to delegate it's key with specified params\n"
    "srv_stake order list [fee | validator | staker] -net <net_name> [-full] [-h]\n"
    "\tGet orders list of specified type within specified net name\n"
    "srv_stake order remove -net <net_name> -order <order_hash>\n"
    "\tRemove order with specified hash\n"
    "\t\t === Commands for work with stake delegate ===\n"
    "srv_stake delegate {{-cert <pub_cert_name> | -pkey_full <pkey_string_representation>} -value <mivanto>} | "
    "-order <order_hash> {[-tax_addr <wallet_addr_for_tax_collecting>] | -cert <priv_cert_name> [-node_addr "
    "<for_validator_node>]}} -net <net_name> -w <wallet_name> -fee <value>\n"
    "\tDelegate public key in specified certificate or order with specified net name. Pay with specified value of "
    "m-tokens of native net token.\n"
    "srv_stake update -net <net_name> {-tx <transaction_hash> | -cert <delegated_cert>} -w <wallet_name> -value "
    "<new_delegation_value> -fee <value>\n"
    "\tUpdate public key delegation value for specified certificate or transaction hash with specified net name. "
    "Pay or cacheback the difference of m-tokens of native net token.\n"
    "srv_stake invalidate -net <net_name> {-tx <transaction_hash> -w <wallet_name> -fee <value> | "
    "-signing_pkey_hash <pkey_hash> -signing_pkey_type <pkey_type> -poa_cert <cert_name>}\n"
    "\tInvalidate requested delegated stake transaction by hash or cert name or cert pkey hash within net name and "
    "return m-tokens to specified wallet (if any)\n"
    "srv_stake approve -net <net_name> -tx <transaction_hash> -poa_cert <priv_cert_name>\n"
    "\tApprove stake transaction by root node certificate within specified net name\n"
    "srv_stake pkey_update -net <net_name> {-pkey_hash <pkey_hash_str> | -pkey_full <pkey_string_representation>} "
    "-poa_cert <priv_cert_name>\n"
    "\tUpdate public key from hash to full one within specified net name (legacy compliance)\n"
    "srv_stake list keys -net <net_name> [-cert <delegated_cert> | -pkey <pkey_hash_str>] [-full] [-h]\n"
    "\tShow the list of active stake keys (optional delegated with specified cert).\n"
    "srv_stake list tx -net <net_name> [-full] [-h]\n"
    "\tShow the list of key delegation transactions.\n"
    "srv_stake min_value -net <net_name> [-chain <chain_name>] -poa_cert <poa_cert_name> -value <value>\n"
    "\tSets the minimum stake value\n"
    "srv_stake max_weight -net <net_name> [-chain <chain_name>] -poa_cert <poa_cert_name> -percent <value>\n"
    "\tSets maximum validator related weight (in percent)\n"
    "srv_stake check -net <net_name> -tx <tx_hash>\n"
    "\tCheck remote validator\n"
    "srv_stake reward -net <net_name> {-node_addr <node_address>} [-date_from <YYMMDD> -date_to <YYMMDD>] "
    "[-brief] [-limit] [-offset] [-head]\n"
    "\tShow the number of rewards for the validators\n";

} // namespace zyr_stake_cli

extern "C" {

// Runs one subcommand and returns its code. The checks made here report through the reply and
// return the same positive code they add, except for the first one, which has no dependable reply
// to write to.
int zyr_chain_net_srv_stake_cli(int argc, char **argv, json_object *reply, int version)
{
    using namespace zyr_stake_cli;
    if (!reply || !argv || argc < 1)
        return -1;
    ctx c{{argc, argv}, reply, "hex", version};
    // This must come before the comparisons below, which would otherwise read a missing word.
    if (argc < 2 || !argv[1])
        return zyr_node_cli_fail(reply, 26, 26, "Command requires a subcommand");
    // "-H" is looked for at position 1 only; its value is the word after it.
    const char *l_form = !strcmp(argv[1], "-H") && argc > 2 ? argv[2] : nullptr;
    if (l_form && strcmp(l_form, "hex") && strcmp(l_form, "base58"))
        return zyr_node_cli_fail(reply, 2, 2, "Invalid parameter -H, valid values: -H <hex | base58>");
    const char *l_word = argv[1];
    // Pairs each subcommand word with its function. They share one signature, so a new subcommand
    // needs just a row here, plus its lines in the help text. Words are compared in full, so the
    // order of the rows does not affect the outcome.
    static const struct {
        const char *word;
        int (*run)(const ctx &);
    } s_subcommands[] = {{"order", order},         {"delegate", delegate},     {"update", update},         {"approve", approve},
                         {"list", list},           {"invalidate", invalidate}, {"min_value", min_value},   {"max_weight", max_weight},
                         {"check", check},         {"reward", reward},         {"pkey_show", pkey_show},
                         {"pkey_update", pkey_update}};
    for (const auto &l_sub : s_subcommands)
        if (!strcmp(l_word, l_sub.word))
            return l_sub.run(c);
    return zyr_node_cli_fail(reply, 26, 26, "Command %s not recognized", l_word);
}

// The text has static storage: it stays valid for the whole run and must not be freed.
const char *zyr_chain_net_srv_stake_cli_help(void) { return zyr_stake_cli::c_help; }

} // extern "C"
