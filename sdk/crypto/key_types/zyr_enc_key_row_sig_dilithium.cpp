// Key type 21, "SIG_DILITHIUM": Dilithium signatures.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/zyr_enc_sig_dilithium.h"

namespace {

// Connects Dilithium to the framework's signature slots. The three adapters turn the untyped
// pointers of the delete slots into the concrete Dilithium types and hand them to the library,
// while the remaining slots point directly at the wrapper functions.
void s_signature_delete(void *sig) { dilithium_signature_delete(static_cast<dilithium_sig_t *>(sig)); }
void s_public_key_delete(void *key) { dilithium_public_key_delete(static_cast<dilithium_pubkey_t *>(key)); }
// The void pointer hides the type from the compiler, so swapping this adapter with the public-key
// one in the table would go unnoticed until run time.
void s_private_key_delete(void *key) { dilithium_private_key_delete(static_cast<dilithium_privkey_t *>(key)); }

} // namespace

// Same layout as the BLISS row except that key_pub_output is not filled and so stays null; code
// that uses that slot must allow for it.
extern "C" const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_dilithium = {
    .name = "SIG_DILITHIUM",
    .get_sign = zyr_enc_sig_dilithium_get_sign,
    .verify_sign = zyr_enc_sig_dilithium_verify_sign,
    .write_signature = zyr_enc_sig_dilithium_write_signature,
    .write_private_key = zyr_enc_sig_dilithium_write_private_key,
    .write_public_key = zyr_enc_sig_dilithium_write_public_key,
    .ser_public_key_size = zyr_enc_sig_dilithium_ser_public_key_size,
    .ser_private_key_size = zyr_enc_sig_dilithium_ser_private_key_size,
    .read_signature = zyr_enc_sig_dilithium_read_signature,
    .read_private_key = zyr_enc_sig_dilithium_read_private_key,
    .read_public_key = zyr_enc_sig_dilithium_read_public_key,
    .deser_sig_size = zyr_enc_sig_dilithium_deser_sig_size,
    .deser_public_key_size = zyr_enc_sig_dilithium_deser_public_key_size,
    .deser_private_key_size = zyr_enc_sig_dilithium_deser_private_key_size,
    .key_new = zyr_enc_sig_dilithium_key_new,
    .key_new_generate = zyr_enc_sig_dilithium_key_new_generate,
    .key_delete = zyr_enc_sig_dilithium_key_delete,
    .signature_delete = s_signature_delete,
    .public_key_delete = s_public_key_delete,
    .private_key_delete = s_private_key_delete,
};
