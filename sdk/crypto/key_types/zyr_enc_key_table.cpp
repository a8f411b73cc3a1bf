/*
 * The key-type table: 101 rows indexed by key type, each pointing at the row
 * that its key type defines in its own file. Ids without a type share one
 * empty row (no name, no slots).
 */
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"

#include <array>

namespace {

// Maps a key type id to its row of callbacks. The table is filled at compile time, with null for
// ids that have no row, and the lookup turns such a null into the shared empty row. A caller can
// thus tell an id out of range (null) from an id without operations (a row of null slots). The
// replace function writes to the same table, which is why the table is not const.
const zyr_enc_key_callbacks_t s_row_empty = {};

using row_table_t = std::array<const zyr_enc_key_callbacks_t *, ZYR_ENC_KEY_TYPE_LAST + 1>;

// Starts from all-null entries, so by the header's numbering ids 9, 10, 12 to 17 and 28 to 99 stay
// null. Only addresses are stored, which lets this run at compile time although the rows are
// defined elsewhere.
constexpr row_table_t s_make_table()
{
    row_table_t t{};
    t[ZYR_ENC_KEY_TYPE_IAES] = &g_zyr_enc_key_row_iaes;
    t[ZYR_ENC_KEY_TYPE_OAES] = &g_zyr_enc_key_row_oaes;
    t[ZYR_ENC_KEY_TYPE_BF_CBC] = &g_zyr_enc_key_row_bf_cbc;
    t[ZYR_ENC_KEY_TYPE_BF_OFB] = &g_zyr_enc_key_row_bf_ofb;
    t[ZYR_ENC_KEY_TYPE_GOST_OFB] = &g_zyr_enc_key_row_gost_ofb;
    t[ZYR_ENC_KEY_TYPE_KUZN_OFB] = &g_zyr_enc_key_row_kuzn_ofb;
    t[ZYR_ENC_KEY_TYPE_SALSA2012] = &g_zyr_enc_key_row_salsa2012;
    t[ZYR_ENC_KEY_TYPE_SEED_OFB] = &g_zyr_enc_key_row_seed_ofb;
    t[ZYR_ENC_KEY_TYPE_NEWHOPE_CPA_KEM] = &g_zyr_enc_key_row_newhope_cpa_kem;
    t[ZYR_ENC_KEY_TYPE_MSRLN] = &g_zyr_enc_key_row_msrln;
    t[ZYR_ENC_KEY_TYPE_PICNIC] = &g_zyr_enc_key_row_picnic;
    t[ZYR_ENC_KEY_TYPE_SIG_BLISS] = &g_zyr_enc_key_row_sig_bliss;
    t[ZYR_ENC_KEY_TYPE_SIG_TESLA] = &g_zyr_enc_key_row_sig_tesla;
    t[ZYR_ENC_KEY_TYPE_SIG_DILITHIUM] = &g_zyr_enc_key_row_sig_dilithium;
    t[ZYR_ENC_KEY_TYPE_SIG_RINGCT20] = &g_zyr_enc_key_row_sig_ringct20;
    t[ZYR_ENC_KEY_TYPE_KYBER] = &g_zyr_enc_key_row_kyber;
    t[ZYR_ENC_KEY_TYPE_SIG_FALCON] = &g_zyr_enc_key_row_sig_falcon;
    t[ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS] = &g_zyr_enc_key_row_sig_sphincsplus;
    t[ZYR_ENC_KEY_TYPE_SIG_ECDSA] = &g_zyr_enc_key_row_sig_ecdsa;
    t[ZYR_ENC_KEY_TYPE_SIG_SHIPOVNIK] = &g_zyr_enc_key_row_sig_shipovnik;
    t[ZYR_ENC_KEY_TYPE_MULTI_CHAINED] = &g_zyr_enc_key_row_multi_chained;
    return t;
}

// Constant-initialised: usable from static constructors of other modules.
constinit row_table_t s_callbacks = s_make_table();

} // namespace

extern "C" const zyr_enc_key_callbacks_t *zyr_enc_key_callbacks_get(zyr_enc_key_type_t type)
{
    if (type < 0 || type > ZYR_ENC_KEY_TYPE_LAST)
        return nullptr;
    const zyr_enc_key_callbacks_t *row = s_callbacks[type];
    return row ? row : &s_row_empty;
}

extern "C" const zyr_enc_key_callbacks_t *zyr_enc_key_callbacks_replace_for_test(zyr_enc_key_type_t type,
                                                                                  const zyr_enc_key_callbacks_t *row)
{
    if (type < 0 || type > ZYR_ENC_KEY_TYPE_LAST)
        return nullptr;
    // The raw entry is returned, so it is null for an id without a row; passing that null back in
    // restores the empty-row answer.
    const zyr_enc_key_callbacks_t *old = s_callbacks[type];
    s_callbacks[type] = row;
    return old;
}
