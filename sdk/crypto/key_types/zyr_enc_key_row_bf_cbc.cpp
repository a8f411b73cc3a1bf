// Key type 2, "BF_CBC": Blowfish, CBC mode with a length trailer.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_stream.h"

// Constant table binding the Blowfish CBC functions to the framework's callback slots; slots not
// named stay null. Key generation and deletion are shared with the OFB row, but key_new is
// specific to CBC.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_bf_cbc = {
    .name = "BF_CBC",
    .enc = zyr_enc_bf_cbc_encrypt,
    .dec = zyr_enc_bf_cbc_decrypt,
    .enc_fast = zyr_enc_bf_cbc_encrypt_fast,
    .dec_fast = zyr_enc_bf_cbc_decrypt_fast,
    .enc_out_size = zyr_enc_bf_cbc_calc_encode_size,
    .dec_out_size = zyr_enc_bf_cbc_calc_decode_max_size,
    .key_new = zyr_enc_bf_cbc_key_new,
    .key_new_generate = zyr_enc_bf_key_generate,
    .key_delete = zyr_enc_bf_key_delete,
};
