// Key type 18, "PICNIC": Picnic signatures (deprecated; kept for old keys).
// Its key records are stored byte for byte by the framework, so the row has
// no serialisation slots.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_sig_picnic.h"

extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_picnic = {
    .name = "PICNIC",
    .get_sign = zyr_enc_sig_picnic_get_sign,
    .verify_sign = zyr_enc_sig_picnic_verify_sign,
    .deser_sig_size = zyr_enc_sig_picnic_deser_sig_size,
    .key_new = zyr_enc_sig_picnic_key_new,
    .key_new_generate = zyr_enc_sig_picnic_key_new_generate,
    .key_delete = zyr_enc_sig_picnic_key_delete,
};

extern "C" const zyr_enc_callback_key_t g_zyr_enc_key_picnic_update = zyr_enc_sig_picnic_update;
