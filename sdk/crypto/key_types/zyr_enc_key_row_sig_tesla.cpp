// Key type 20, "SIG_TESLA": qTESLA signatures (deprecated; kept for old keys).
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/sig/tesla/tesla.h"
#include "sdk/crypto/zyr_enc_sig_tesla.h"

namespace {

// Connects key type 20 to the qTESLA module: the row hands out the module's signing, verifying,
// serialising and key life-cycle functions, while its three object deleters go through the small
// adapters defined first. Each adapter takes the untyped pointer that the slot passes, casts it to
// the record type and calls the typed deleter. The cast checks nothing, so the pointer must be of
// the kind that the slot is meant for.
void s_signature_delete(void *sig) { tesla_signature_delete(static_cast<tesla_signature_t *>(sig)); }
void s_public_key_delete(void *key) { tesla_public_key_delete(static_cast<tesla_public_key_t *>(key)); }
void s_private_key_delete(void *key) { tesla_private_key_delete(static_cast<tesla_private_key_t *>(key)); }

} // namespace

// Slots left out, such as enc_fast and dec_fast, are null.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_tesla = {
    .name = "SIG_TESLA",
    .get_sign = zyr_enc_sig_tesla_get_sign,
    .verify_sign = zyr_enc_sig_tesla_verify_sign,
    .write_signature = zyr_enc_sig_tesla_write_signature,
    .write_private_key = zyr_enc_sig_tesla_write_private_key,
    .write_public_key = zyr_enc_sig_tesla_write_public_key,
    .ser_public_key_size = zyr_enc_sig_tesla_ser_public_key_size,
    .ser_private_key_size = zyr_enc_sig_tesla_ser_private_key_size,
    .read_signature = zyr_enc_sig_tesla_read_signature,
    .read_private_key = zyr_enc_sig_tesla_read_private_key,
    .read_public_key = zyr_enc_sig_tesla_read_public_key,
    .deser_sig_size = zyr_enc_sig_tesla_deser_sig_size,
    .deser_public_key_size = zyr_enc_sig_tesla_deser_public_key_size,
    .deser_private_key_size = zyr_enc_sig_tesla_deser_private_key_size,
    .key_new = zyr_enc_sig_tesla_key_new,
    .key_new_generate = zyr_enc_sig_tesla_key_new_generate,
    .key_delete = zyr_enc_sig_tesla_key_delete,
    .signature_delete = s_signature_delete,
    .public_key_delete = s_public_key_delete,
    .private_key_delete = s_private_key_delete,
};
