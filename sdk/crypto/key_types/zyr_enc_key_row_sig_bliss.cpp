// Key type 19, "SIG_BLISS": BLISS-B signatures (deprecated; kept for old keys).
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/sig/bliss/bliss.h"
#include "sdk/crypto/zyr_enc_sig_bliss.h"

namespace {

// Connects BLISS-B to the framework's signature slots. The three adapters take the untyped
// pointers of the delete slots, cast them to the concrete BLISS types and pass them on to the
// library, while the remaining slots point directly at the wrapper functions.
void s_signature_delete(void *sig) { bliss_signature_delete(static_cast<bliss_signature_t *>(sig)); }
// The cast is unchecked: key must really be a bliss_public_key_t, as a private key would compile
// just as well.
void s_public_key_delete(void *key) { bliss_b_public_key_delete(static_cast<bliss_public_key_t *>(key)); }
void s_private_key_delete(void *key) { bliss_b_private_key_delete(static_cast<bliss_private_key_t *>(key)); }

} // namespace

// The write and ser_ slots serve serialisation, the read and deser_ slots the way back; keep each
// pair in step when the format changes.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_bliss = {
    .name = "SIG_BLISS",
    .get_sign = zyr_enc_sig_bliss_get_sign,
    .verify_sign = zyr_enc_sig_bliss_verify_sign,
    .key_pub_output = zyr_enc_sig_bliss_key_pub_output,
    .write_signature = zyr_enc_sig_bliss_write_signature,
    .write_private_key = zyr_enc_sig_bliss_write_private_key,
    .write_public_key = zyr_enc_sig_bliss_write_public_key,
    .ser_public_key_size = zyr_enc_sig_bliss_ser_public_key_size,
    .ser_private_key_size = zyr_enc_sig_bliss_ser_private_key_size,
    .read_signature = zyr_enc_sig_bliss_read_signature,
    .read_private_key = zyr_enc_sig_bliss_read_private_key,
    .read_public_key = zyr_enc_sig_bliss_read_public_key,
    .deser_sig_size = zyr_enc_sig_bliss_deser_sig_size,
    .deser_public_key_size = zyr_enc_sig_bliss_deser_public_key_size,
    .deser_private_key_size = zyr_enc_sig_bliss_deser_private_key_size,
    .key_new = zyr_enc_sig_bliss_key_new,
    .key_new_generate = zyr_enc_sig_bliss_key_new_generate,
    .key_delete = zyr_enc_sig_bliss_key_delete,
    .signature_delete = s_signature_delete,
    .public_key_delete = s_public_key_delete,
    .private_key_delete = s_private_key_delete,
};
