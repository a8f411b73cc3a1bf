// Key type 24, "SIG_FALCON": Falcon signatures (sdk/crypto/zyr_enc_sig_falcon).
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_sig_falcon.h"

// Binds key type 24 to the Falcon module, so that signing, verifying, reading, writing, sizing,
// creating and deleting are all reached through one constant set of function pointers. The three
// object deleters are Falcon's own functions, used without a wrapper because they already fit the
// slot types. Slots not named here are null, and the designated initialisers have to follow the
// order of the struct's members.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_falcon = {
    .name = "SIG_FALCON",
    .get_sign = zyr_enc_sig_falcon_get_sign,
    .verify_sign = zyr_enc_sig_falcon_verify_sign,
    .write_signature = zyr_enc_sig_falcon_write_signature,
    .write_private_key = zyr_enc_sig_falcon_write_private_key,
    .write_public_key = zyr_enc_sig_falcon_write_public_key,
    .ser_public_key_size = zyr_enc_sig_falcon_ser_public_key_size,
    .ser_private_key_size = zyr_enc_sig_falcon_ser_private_key_size,
    .read_signature = zyr_enc_sig_falcon_read_signature,
    .read_private_key = zyr_enc_sig_falcon_read_private_key,
    .read_public_key = zyr_enc_sig_falcon_read_public_key,
    .deser_sig_size = zyr_enc_sig_falcon_deser_sig_size,
    .deser_public_key_size = zyr_enc_sig_falcon_deser_public_key_size,
    .deser_private_key_size = zyr_enc_sig_falcon_deser_private_key_size,
    .key_new = zyr_enc_sig_falcon_key_new,
    .key_new_generate = zyr_enc_sig_falcon_key_new_generate,
    .key_delete = zyr_enc_sig_falcon_key_delete,
    .signature_delete = falcon_signature_delete,
    .public_key_delete = falcon_public_key_delete,
    .private_key_delete = falcon_private_key_delete,
};
