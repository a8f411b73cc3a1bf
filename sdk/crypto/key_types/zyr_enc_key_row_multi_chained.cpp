// Key type 100, "MULTI_CHAINED": chained multi-signature over several keys.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_multisign.h"
#include "sdk/crypto/zyr_enc_sig_multisign.h"

namespace {

void s_signature_delete(void *sign)
{
    zyr_multi_sign_delete((zyr_multi_sign_t *)sign);
}

} // namespace

extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_multi_chained = {
    .name = "MULTI_CHAINED",
    .get_sign = zyr_enc_sig_multisign_get_sign,
    .verify_sign = zyr_enc_sig_multisign_verify_sign,
    .write_signature = zyr_enc_sig_multisign_write_signature,
    .read_signature = zyr_enc_sig_multisign_read_signature,
    .deser_sig_size = zyr_enc_sig_multisign_deser_sig_size,
    .key_new = zyr_enc_sig_multisign_key_new,
    .key_new_generate = zyr_enc_sig_multisign_key_new_generate,
    .key_delete = zyr_enc_sig_multisign_key_delete,
    .signature_delete = s_signature_delete,
};

// Key material replaced by a plain copy (key blob, copy, certificate): rebuild the members.
extern "C" const zyr_enc_callback_key_t g_zyr_enc_key_multi_chained_update = zyr_enc_sig_multisign_key_update;
