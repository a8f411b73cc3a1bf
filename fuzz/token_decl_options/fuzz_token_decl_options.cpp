// Arbitrary command words through the token option reader (zyr_chain_node_cli_token_opts_parse)
// in declaration and update mode: no crash, and every section it makes keeps the size its type
// has and the sections fill the buffer exactly.
//
// Input: a mode byte (bit 0: update; bits 1-2: subtype 1 to 4), then the words separated by
// zero bytes or line breaks. One certificate, "fuzz-signer", is in the registry so that
// "-certs", "-add_certs" and "-pub_certs" can name a real one.
#include "chain/node/cli/zyr_chain_node_cli_token.h"

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_cert.h"

#include <json-c/json.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The data size a section of this type must have; -1 for any size, -2 for a zero-terminated
// text, -3 for a public-key record.
long s_expected_size(uint16_t a_type)
{
    switch (a_type) {
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_UNSET_FLAGS:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SIGNS_VALID: return 2;
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_REMOVE:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SUPPLY: return 32;
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_ADD: return -3;
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_ADD:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_ADD:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION: return -2;
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_ADD:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_ADD:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_ADD:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_ADD: return (long)sizeof(zyr_chain_addr_t);
    case ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_ADD:
    case ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_REMOVE: return 44;
    case ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_CLEAR: return 0;
    case ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS: return 4;
    default: return -4; // a type the reader never makes
    }
}

void s_check(const uint8_t *a_tsd, uint64_t a_size)
{
    uint64_t l_off = 0;
    while (l_off < a_size) {
        if (a_size - l_off < ZYR_TSD_HEADER_SIZE)
            __builtin_trap();
        const auto *t = (const zyr_tsd_t *)(a_tsd + l_off);
        if (t->size > a_size - l_off - ZYR_TSD_HEADER_SIZE)
            __builtin_trap();
        const long l_want = s_expected_size(t->type);
        if (l_want == -4 || (l_want >= 0 && t->size != (uint64_t)l_want))
            __builtin_trap();
        if (l_want == -2 && (!t->size || t->data[t->size - 1]))
            __builtin_trap();
        if (l_want == -3 && (t->size < 8 || zyr_pkey_get_size((const zyr_pkey_t *)t->data) != t->size))
            __builtin_trap();
        l_off += ZYR_TSD_HEADER_SIZE + t->size;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Kept for the process: the registry and this pointer share it.
    static zyr_cert_t *s_signer = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
        zyr_cert_t *c = zyr_cert_generate_mem_with_seed("fuzz-signer", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "fz", 2);
        if (c && zyr_cert_add(c) != 0)
            __builtin_trap();
        return c;
    }();
    (void)s_signer;
    if (!size || size > 4096)
        return 0;
    const bool l_update = data[0] & 1;
    const uint16_t l_subtype = (uint16_t)(((data[0] >> 1) & 3) + 1);
    std::vector<std::string> l_words{l_update ? "token_update" : "token_decl"};
    std::string l_cur;
    for (size_t i = 1; i < size; i++) {
        if (data[i] == 0 || data[i] == '\n') {
            l_words.push_back(l_cur);
            l_cur.clear();
        } else {
            l_cur.push_back((char)data[i]);
        }
    }
    l_words.push_back(l_cur);
    std::vector<char *> l_argv;
    for (std::string &w : l_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);

    json_object *l_reply = json_object_new_array();
    zyr_chain_node_cli_token_opts_t l_opts = {};
    l_opts.ticker = "ZORB";
    l_opts.subtype = l_subtype;
    l_opts.certs_str = "fuzz-signer";
    int l_rc = zyr_chain_node_cli_token_opts_parse((int)l_words.size(), l_argv.data(), l_reply, &l_opts, l_update);
    if ((l_opts.tsd == nullptr) != (l_opts.tsd_total_size == 0))
        __builtin_trap();
    if (l_rc && l_opts.tsd)
        __builtin_trap();
    if (l_subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE && l_opts.tsd)
        __builtin_trap();
    s_check(l_opts.tsd, l_opts.tsd_total_size);
    zyr_chain_node_cli_token_opts_clear(&l_opts);
    json_object_put(l_reply);
    return 0;
}
