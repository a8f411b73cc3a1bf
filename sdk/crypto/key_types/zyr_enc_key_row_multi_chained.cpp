// Key type 100, "MULTI_CHAINED": chained multi-signature over several keys.
// The in-memory multi-signature's arrays are released here; the chained
// signing, verification and forms are named here as their module provides them.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_multisign.h"

namespace {

void s_signature_delete(void *sign)
{
    zyr_multi_sign_delete((zyr_multi_sign_t *)sign);
}

} // namespace

extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_multi_chained = {
    .name = "MULTI_CHAINED",
    .signature_delete = s_signature_delete,
};
