// Key type 1, "OAES": OpenAES channel cipher.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_aes.h"

// Constant table binding the OpenAES functions to the cipher slots. Its key creation, generation
// and deletion functions are separate from those of the IAES row, so keys must be released through
// their own row.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_oaes = {
    .name = "OAES",
    .enc = zyr_enc_oaes_encrypt,
    .dec = zyr_enc_oaes_decrypt,
    .enc_fast = zyr_enc_oaes_encrypt_fast,
    .dec_fast = zyr_enc_oaes_decrypt_fast,
    .enc_out_size = zyr_enc_oaes_calc_encode_size,
    .dec_out_size = zyr_enc_oaes_calc_decode_size,
    .key_new = zyr_enc_oaes_key_new,
    .key_new_generate = zyr_enc_oaes_key_generate,
    .key_delete = zyr_enc_oaes_key_delete,
};
