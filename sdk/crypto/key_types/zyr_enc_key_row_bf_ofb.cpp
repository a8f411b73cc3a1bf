// Key type 3, "BF_OFB": Blowfish, 64-bit OFB mode.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_stream.h"

// Constant table binding the Blowfish OFB functions to the callback slots. It shares key
// generation and deletion with the CBC row, so a change to either function affects both key types.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_bf_ofb = {
    .name = "BF_OFB",
    .enc = zyr_enc_bf_ofb_encrypt,
    .dec = zyr_enc_bf_ofb_decrypt,
    .enc_fast = zyr_enc_bf_ofb_encrypt_fast,
    .dec_fast = zyr_enc_bf_ofb_decrypt_fast,
    .enc_out_size = zyr_enc_bf_ofb_calc_encode_size,
    .dec_out_size = zyr_enc_bf_ofb_calc_decode_size,
    .key_new = zyr_enc_bf_ofb_key_new,
    .key_new_generate = zyr_enc_bf_key_generate,
    .key_delete = zyr_enc_bf_key_delete,
};
