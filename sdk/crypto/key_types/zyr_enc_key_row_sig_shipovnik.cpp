// Key type 27, "SIG_SHIPOVNIK": Shipovnik: a name only, no operations.
// The system keeps only its name: it has no operations.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"

extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_shipovnik = {
    .name = "SIG_SHIPOVNIK",
};
