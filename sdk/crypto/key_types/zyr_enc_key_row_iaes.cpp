// Key type 0, "IAES": AES-256-CBC channel cipher.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_aes.h"

// Constant table binding the AES-256-CBC functions to the cipher slots, in plain and fast
// variants, with size calculations and key lifetime functions. The signature and key exchange
// slots stay null.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_iaes = {
    .name = "IAES",
    .enc = zyr_enc_iaes256_cbc_encrypt,
    .dec = zyr_enc_iaes256_cbc_decrypt,
    .enc_fast = zyr_enc_iaes256_cbc_encrypt_fast,
    .dec_fast = zyr_enc_iaes256_cbc_decrypt_fast,
    .enc_out_size = zyr_enc_iaes256_calc_encode_size,
    .dec_out_size = zyr_enc_iaes256_calc_decode_max_size,
    .key_new = zyr_enc_aes_key_new,
    .key_new_generate = zyr_enc_aes_key_generate,
    .key_delete = zyr_enc_aes_key_delete,
};
