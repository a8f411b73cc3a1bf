// Token datums as a peer could send them, against a ledger that holds one token (ZORB,
// declared by a fixed key): zyr_ledger_token_add_check, then zyr_ledger_token_add (unless the
// check refused it for another reason than its legacy layout), then the token's lookups, JSON
// and blocklist. No crash, no read outside the datum. The ledger is made
// afresh after an input that added a datum to it; one that added nothing leaves it as it was,
// and the next input uses it again (making and seeding a ledger is most of what an input that
// is refused costs).
//
// Input: a mode byte, then the body.
//   mode % 4 == 0: the body is the datum, as received.
//   mode % 4 == 1: the body is the TSD area of a current-layout datum framed here (bits 2-3 of
//                  the mode pick an update of ZORB, a declaration of FERN, or a VL20 mZORB
//                  declaration; the next two body bytes are the header flags) and signed by
//                  the owner, so the walk reaches the applying run.
//   mode % 4 == 2: the body as a legacy datum, its type forced to one of the legacy types.
//   mode % 4 == 3: the body is the TSD area of a legacy PRIVATE declaration framed and signed.
// The owner's signatures are made once for the same signed bytes (fuzz_sign_memo.h).
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

#include "fuzz/fuzz_sign_memo.h"

#include <json-c/json.h>

#include <cstring>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

zyr_enc_key_t *s_owner()
{
    static zyr_enc_key_t *s_key =
        zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "fuzz-token-owner", 16, 0);
    return s_key;
}

void s_append_sign(bytes &a_datum, const void *a_data, size_t a_size)
{
    const bytes &s = fuzz_sign_memo::sign(s_owner(), a_data, a_size);
    a_datum.insert(a_datum.end(), s.begin(), s.end());
}

bytes s_current(uint16_t a_type, uint16_t a_subtype, const char *a_ticker, uint16_t a_flags, const uint8_t *a_tsd,
                size_t a_tsd_size)
{
    bytes d(ZYR_CHAIN_DATUM_TOKEN_SIZE, 0);
    auto *t = (zyr_chain_datum_token_t *)d.data();
    t->type = a_type;
    t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
    t->subtype = a_subtype;
    strncpy(t->ticker, a_ticker, 9);
    t->signs_valid = 1;
    t->total_supply = {0, 1000};
    t->header_private_decl.flags = a_flags;
    t->header_private_decl.tsd_total_size = a_tsd_size;
    d.insert(d.end(), a_tsd, a_tsd + a_tsd_size);
    bytes covered = d;
    s_append_sign(d, covered.data(), covered.size());
    ((zyr_chain_datum_token_t *)d.data())->signs_total = 1;
    return d;
}

bytes s_legacy(const uint8_t *a_tsd, size_t a_tsd_size)
{
    bytes d(ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE, 0);
    uint16_t l_type = ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_DECL, l_valid = 1, l_signs = 1;
    memcpy(d.data(), &l_type, 2);
    memcpy(d.data() + 2, "OLDZ", 4);
    memcpy(d.data() + 12, &l_valid, 2);
    uint64_t l_size = a_tsd_size;
    memcpy(d.data() + 48, &l_size, 8);
    d.insert(d.end(), a_tsd, a_tsd + a_tsd_size);
    bytes covered(d.begin(), d.begin() + ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE - 2);
    s_append_sign(d, covered.data(), covered.size());
    memcpy(d.data() + 302, &l_signs, 2);
    return d;
}

const bytes &s_declaration()
{
    static const bytes s_decl = s_current(ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE,
                                          "ZORB", 0, nullptr, 0);
    return s_decl;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    if (!size || !s_owner())
        return 0;
    const uint8_t l_mode = data[0];
    const uint8_t *body = data + 1;
    size_t body_size = size - 1;
    bytes datum;
    switch (l_mode % 4) {
    case 0: datum.assign(body, body + body_size); break;
    case 1: {
        uint16_t l_flags = 0;
        if (body_size >= 2) {
            memcpy(&l_flags, body, 2);
            body += 2;
            body_size -= 2;
        }
        switch ((l_mode >> 2) % 3) {
        case 0:
            datum = s_current(ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE, "ZORB", l_flags,
                              body, body_size);
            break;
        case 1:
            datum = s_current(ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE, "FERN", l_flags,
                              body, body_size);
            break;
        default:
            datum = s_current(ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE, "mZORB", l_flags,
                              body, body_size);
            break;
        }
        break;
    }
    case 2: {
        datum.assign(body, body + body_size);
        if (datum.size() >= 2) {
            uint16_t l_type = (uint16_t)(ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_SIMPLE + datum[0] % 6);
            memcpy(datum.data(), &l_type, 2);
        }
        break;
    }
    default: datum = s_legacy(body, body_size); break;
    }
    if (datum.empty())
        return 0;

    // A network of its own; its ledger holds only the seed until a datum is added to it.
    static zyr_chain_net_t net = {};
    static zyr_ledger_t *ledger = nullptr;
    if (!ledger) {
        net.id = 0xF023;
        net.name = "tokennet";
        net.state = NET_STATE_ONLINE;
        const bytes &l_decl = s_declaration();
        ledger = net.ledger = zyr_ledger_create(&net, 0x0101);
        if (ledger && zyr_ledger_token_add(ledger, l_decl.data(), l_decl.size()) != 0) {
            zyr_ledger_handle_free(ledger);
            ledger = net.ledger = nullptr;
        }
    }
    bool l_changed = false;
    if (ledger) {
        // The add runs the same check with its results asked for: after a refusal other than
        // the one of a legacy layout (which only a check without them gives) it would take the
        // same path to the same answer.
        const int l_check = zyr_ledger_token_add_check(ledger, datum.data(), datum.size());
        if (l_check == 0 || l_check == ZYR_LEDGER_TOKEN_LEGACY_TYPE)
            l_changed = zyr_ledger_token_add(ledger, datum.data(), datum.size()) == 0;
        // A second time once added: an update must now be refused as applied. (A refused datum
        // left the ledger as it was and would take the same path again.)
        if (l_changed)
            (void)zyr_ledger_token_add(ledger, datum.data(), datum.size());
        for (const char *ticker : {"ZORB", "FERN", "mZORB", "OLDZ"}) {
            json_object_put(zyr_ledger_token_info_by_name(ledger, ticker, 1, 2));
            json_object_put(zyr_ledger_token_info_by_name(ledger, ticker, 2, 0));
            (void)zyr_ledger_get_description_by_ticker(ledger, ticker);
            zyr_hash_fast_t h = {};
            if (body_size >= 32)
                memcpy(h.raw, body, 32);
            (void)zyr_ledger_utxo_is_blocked_by_ticker(ledger, ticker, &h, 0);
        }
    }
    if (l_changed) {
        zyr_ledger_handle_free(ledger);
        ledger = net.ledger = nullptr;
    }
    return 0;
}
