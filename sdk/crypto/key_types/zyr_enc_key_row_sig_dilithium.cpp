// Key type 21, "SIG_DILITHIUM": Dilithium signatures.
// The type's callbacks are named here as its module provides them; until then
// the row carries only its name and the framework refuses its operations.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"

extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_dilithium = {
    .name = "SIG_DILITHIUM",
};
