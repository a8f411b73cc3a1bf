// Key type 22, "SIG_RINGCT20": RingCT 2.0 ring signatures. Its records hold
// pointers, so the framework neither copies them raw nor has blobs for them.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_sig_ringct20.h"

extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_ringct20 = {
    .name = "SIG_RINGCT20",
    .enc_fast = zyr_enc_sig_ringct20_get_sign_with_pb_list,
    .dec_fast = zyr_enc_sig_ringct20_verify_sign,
    .dec_fast_ext = zyr_enc_sig_ringct20_verify_sign_with_pbk_list,
    .key_new = zyr_enc_sig_ringct20_key_new,
    .key_new_generate = zyr_enc_sig_ringct20_key_new_generate,
    .key_delete = zyr_enc_sig_ringct20_key_delete,
};
