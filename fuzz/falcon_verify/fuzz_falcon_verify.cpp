// Falcon verification and the key type's blob readers on arbitrary input: the first
// byte picks the signature format, the rest is a signature checked against a fixed
// Falcon-512 public key (corpus: real signatures in every format), and the same bytes
// go through the SIG_FALCON readers. Nothing may read out of bounds or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sdk/crypto/sig/falcon/falcon.h"
#include "sdk/crypto/zyr_enc_sig_falcon.h"

namespace {

const std::vector<uint8_t> &s_pubkey()
{
    static std::vector<uint8_t> pk = [] {
        std::vector<uint8_t> sk(FALCON_PRIVKEY_SIZE(9)), p(FALCON_PUBKEY_SIZE(9)), tmp(FALCON_TMPSIZE_KEYGEN(9));
        falcon_shake256_ctx rng;
        shake256_init_prng_from_seed(&rng, "fuzz", 4);
        falcon_keygen_make(&rng, 9, sk.data(), sk.size(), p.data(), p.size(), tmp.data(), tmp.size());
        return p;
    }();
    return pk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<uint8_t> &pk = s_pubkey();
    static uint8_t tmp[FALCON_TMPSIZE_VERIFY(10)];
    int fmt = data[0] % 5;
    std::vector<uint8_t> sig(data + 1, data + size);
    falcon_verify(sig.data(), sig.size(), fmt, pk.data(), pk.size(), "msg", 3, tmp, sizeof tmp);
    // Arbitrary bytes as a public key too (signature from the input).
    falcon_verify(sig.data(), sig.size(), 0, sig.data(), sig.size(), "msg", 3, tmp, sizeof tmp);

    if (void *r = zyr_enc_sig_falcon_read_signature(data, size)) {
        falcon_signature_delete(r);
        free(r);
    }
    if (void *r = zyr_enc_sig_falcon_read_public_key(data, size))
        falcon_public_key_delete(r);
    if (void *r = zyr_enc_sig_falcon_read_private_key(data, size))
        falcon_private_key_delete(r);
    return 0;
}
