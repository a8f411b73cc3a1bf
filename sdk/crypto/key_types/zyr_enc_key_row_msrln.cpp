// Key type 11, "MSRLN": MSR LN16 ring-LWE key exchange.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_kex.h"

// Constant table for a key exchange: two shared-key callbacks, one per side, plus key lifetime
// functions. It also fills key_new_from_data_public, which the NewHope row leaves null.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_msrln = {
    .name = "MSRLN",
    .gen_bob_shared_key = zyr_enc_msrln_gen_bob_shared_key,
    .gen_alice_shared_key = zyr_enc_msrln_gen_alice_shared_key,
    .key_new = zyr_enc_msrln_key_new,
    .key_new_from_data_public = zyr_enc_msrln_key_new_from_data_public,
    .key_new_generate = zyr_enc_msrln_key_generate,
    .key_delete = zyr_enc_msrln_key_delete,
};
