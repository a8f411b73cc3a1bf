// Key type 8, "NEWHOPE_CPA_KEM": NewHope1024-CPA-KEM key exchange.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_kex.h"

// Constant table for a key exchange: one shared-key callback for each side and the key lifetime
// functions. The cipher and signature slots stay null.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_newhope_cpa_kem = {
    .name = "NEWHOPE_CPA_KEM",
    .gen_bob_shared_key = zyr_enc_newhope_gen_bob_shared_key,
    .gen_alice_shared_key = zyr_enc_newhope_gen_alice_shared_key,
    .key_new = zyr_enc_newhope_kem_key_new,
    .key_new_generate = zyr_enc_newhope_kem_key_new_generate,
    .key_delete = zyr_enc_newhope_kem_key_delete,
};
