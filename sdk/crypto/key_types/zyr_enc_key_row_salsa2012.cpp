// Key type 6, "SALSA2012": Salsa20/12 stream cipher.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_stream.h"

// Constant table binding the Salsa20/12 functions to the same cipher slots as the block cipher
// rows, so callers can switch ciphers by row. Signature and key exchange slots stay null.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_salsa2012 = {
    .name = "SALSA2012",
    .enc = zyr_enc_salsa2012_encrypt,
    .dec = zyr_enc_salsa2012_decrypt,
    .enc_fast = zyr_enc_salsa2012_encrypt_fast,
    .dec_fast = zyr_enc_salsa2012_decrypt_fast,
    .enc_out_size = zyr_enc_salsa2012_calc_encode_size,
    .dec_out_size = zyr_enc_salsa2012_calc_decode_size,
    .key_new = zyr_enc_salsa2012_key_new,
    .key_new_generate = zyr_enc_salsa2012_key_generate,
    .key_delete = zyr_enc_salsa2012_key_delete,
};
