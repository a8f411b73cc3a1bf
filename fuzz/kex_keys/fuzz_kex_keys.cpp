// Feeds arbitrary bytes to the key-exchange key types: whole key blobs (read
// back from files), private and public parts read one by one, and peer
// messages of any length to Bob's and Alice's shared-key operations. Blobs of
// the stream key types (Salsa20/12, Blowfish, SEED) get the message as a
// ciphertext to decrypt.
// Input: byte 0 picks the way, byte 1 the key type (KYBER, NEWHOPE_CPA_KEM,
// MSRLN); then, for the parts way, three 2-byte little-endian lengths cut the
// rest into the private part, the public part and the peer message.
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_kex.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const zyr_enc_key_type_t s_types[] = {ZYR_ENC_KEY_TYPE_KYBER, ZYR_ENC_KEY_TYPE_NEWHOPE_CPA_KEM,
                                      ZYR_ENC_KEY_TYPE_MSRLN};

// Both shared-key operations of the key, with the message as peer input.
void s_exchange(zyr_enc_key_t *key, const std::vector<uint8_t> &msg)
{
    // Private copies so that reads past the input are caught.
    std::vector<uint8_t> peer(msg);
    if (key->gen_bob_shared_key) {
        void *reply = nullptr;
        key->gen_bob_shared_key(key, peer.data(), peer.size(), &reply);
        free(reply);
    }
    if (key->gen_alice_shared_key)
        key->gen_alice_shared_key(key, key->private_key, peer.size(), peer.data());
    bool stream = key->type == ZYR_ENC_KEY_TYPE_SALSA2012 || key->type == ZYR_ENC_KEY_TYPE_SEED_OFB ||
                  key->type == ZYR_ENC_KEY_TYPE_BF_OFB || key->type == ZYR_ENC_KEY_TYPE_BF_CBC;
    if (stream && key->dec && key->dec_fast) {
        void *out = nullptr;
        key->dec(key, peer.data(), peer.size(), &out);
        free(out);
        std::vector<uint8_t> buf(peer.size());
        key->dec_fast(key, peer.data(), peer.size(), buf.data(), buf.size());
    }
}

size_t s_take_len(const uint8_t *&p, size_t &left)
{
    if (left < 2)
        return 0;
    size_t n = p[0] | (size_t)p[1] << 8;
    p += 2;
    left -= 2;
    return n;
}

std::vector<uint8_t> s_take(const uint8_t *&p, size_t &left, size_t n)
{
    n = n < left ? n : left;
    std::vector<uint8_t> v(p, p + n);
    p += n;
    left -= n;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    bool whole = data[0] & 1;
    zyr_enc_key_type_t type = s_types[data[1] % 3];
    const uint8_t *p = data + 2;
    size_t left = size - 2;
    if (whole) {
        // A blob, then the peer message.
        size_t blob_len = s_take_len(p, left);
        std::vector<uint8_t> blob = s_take(p, left, blob_len);
        std::vector<uint8_t> msg = s_take(p, left, left);
        zyr_enc_key_t *key = zyr_enc_key_deserialize(blob.data(), blob.size());
        if (key) {
            s_exchange(key, msg);
            size_t n = 0;
            free(zyr_enc_key_serialize(key, &n));
            zyr_enc_key_delete(key);
        }
        return 0;
    }
    size_t priv_len = s_take_len(p, left), pub_len = s_take_len(p, left);
    std::vector<uint8_t> priv = s_take(p, left, priv_len), pub = s_take(p, left, pub_len);
    std::vector<uint8_t> msg = s_take(p, left, left);
    zyr_enc_key_t *key = zyr_enc_key_new(type);
    if (!key)
        return 0;
    if (!priv.empty())
        (void)zyr_enc_key_deserialize_priv_key(key, priv.data(), priv.size());
    if (!pub.empty())
        (void)zyr_enc_key_deserialize_pub_key(key, pub.data(), pub.size());
    s_exchange(key, msg);
    zyr_enc_key_delete(key);
    return 0;
}
