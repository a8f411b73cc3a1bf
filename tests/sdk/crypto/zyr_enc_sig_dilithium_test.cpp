// SIG_DILITHIUM key type: blobs built by hand from their field layout, seeded
// generation, signing and verification through the framework and signature records,
// and the readers' refusals.
#include "keys_test_support.h"
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_enc_sig_dilithium.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/core/zyr_sha3.h"
#include "tests/support/zyr_test_packed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using keys_test::KeyPtr;

// A null seed is passed straight on and yields random keys, which the first test relies on for its
// last comparison.
KeyPtr s_generate(const char *seed) { return keys_test::key_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed); }

Bytes s_pub_blob(const zyr_enc_key_t *k) { return keys_test::pub_blob(k); }
Bytes s_priv_blob(const zyr_enc_key_t *k) { return keys_test::priv_blob(k); }

// Reads through memcpy because blob fields sit at offsets such as 12, which need not be aligned
// for a uint64_t. The value comes out in host byte order, and the caller must have 8 bytes left at
// p.
uint64_t s_u64(const uint8_t *p)
{
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

uint32_t s_u32(const uint8_t *p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

} // namespace

TEST(DilithiumKeyTypeTest, SeededKindOneKeysAndTheirBlobs)
{
    KeyPtr key = s_generate("wallet seed phrase words");
    ASSERT_TRUE(key && key->private_key && key->public_key);
    EXPECT_EQ(key->type, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    EXPECT_EQ(key->private_key_size, sizeof(dilithium_privkey_t));
    EXPECT_EQ(key->public_key_size, sizeof(dilithium_pubkey_t));
    EXPECT_EQ(key->enc, nullptr);

    // The key is the primitive's kind-1 key pair from the same seed.
    dilithium_pubkey_t *pk = static_cast<dilithium_pubkey_t *>(calloc(1, sizeof(*pk)));
    // Both structs are zeroed heap blocks, and their data has to stay alive until the blob
    // comparisons below are done.
    dilithium_privkey_t *sk = static_cast<dilithium_privkey_t *>(calloc(1, sizeof(*sk)));
    const char *seed = "wallet seed phrase words";
    // The seed goes in without its terminator. The comparisons below hold only while the key type
    // feeds the generator the same bytes and the same kind, 1.
    ASSERT_EQ(dilithium_crypto_sign_keypair(pk, sk, 1, seed, strlen(seed)), 0);


    Bytes pub = s_pub_blob(key.get());
    // 8 bytes of total, 4 of kind and 1184 of key make 1196, and the total field counts itself.
    ASSERT_EQ(pub.size(), 1196u);
    EXPECT_EQ(s_u64(pub.data()), 1196u);
    EXPECT_EQ(s_u32(pub.data() + 8), 1u);
    EXPECT_EQ(0, memcmp(pub.data() + 12, pk->data, 1184));
    EXPECT_EQ(zyr_enc_ser_pub_key_size(key.get()), 1196u);

    Bytes priv = s_priv_blob(key.get());
    // The same 12-byte head in front of 2800 private key bytes gives 2812.
    ASSERT_EQ(priv.size(), 2812u);
    EXPECT_EQ(s_u64(priv.data()), 2812u);
    EXPECT_EQ(s_u32(priv.data() + 8), 1u);
    EXPECT_EQ(0, memcmp(priv.data() + 12, sk->data, 2800));
    EXPECT_EQ(zyr_enc_ser_priv_key_size(key.get()), 2812u);
    dilithium_private_and_public_keys_delete(sk, pk);

    // Same seed, same keys; another seed or none, other keys.
    KeyPtr again = s_generate("wallet seed phrase words");
    Bytes pub2 = s_pub_blob(again.get());
    EXPECT_EQ(pub, pub2);
    KeyPtr other = s_generate("another seed");
    Bytes pub3 = s_pub_blob(other.get());
    EXPECT_NE(pub, pub3);
    KeyPtr random = s_generate(nullptr);
    // Checked before serialising, since two differing blobs would prove little if the random key
    // had no public half.
    ASSERT_TRUE(random && random->public_key);
    Bytes pub4 = s_pub_blob(random.get());
    EXPECT_NE(pub, pub4);
}

TEST(DilithiumKeyTypeTest, SignatureRecordRoundTripAndTampering)
{
    KeyPtr key = s_generate("record round trip");
    const char text[] = "transfer 5 VRT to the cold wallet";
    // sizeof(text) takes in the terminating zero, so the digest and the verification below must
    // use the same length.
    zyr_sign_t *sign = zyr_sign_create(key.get(), text, sizeof(text));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(zyr_test::value_of(sign->header.type), uint32_t(ZYR_SIGN_TYPE_DILITHIUM));
    // The default hash signs the 32-byte SHA3-256 digest: 2044 + 32 data bytes, 2096 serialised.
    EXPECT_EQ(zyr_test::value_of(sign->header.sign_size), 2096u);
    // The record keeps the serialised public key first and the signature blob straight after it,
    // so the key's size is the offset of the signature.
    const uint8_t *ser = sign->pkey_n_sign + sign->header.sign_pkey_size;
    EXPECT_EQ(s_u64(ser), 2096u);
    EXPECT_EQ(s_u32(ser + 8), 1u);
    // The signature blob has u64 total at 0, u32 kind at 8, u64 data length at 12 and data from
    // 20, so 2096 - 20 leaves 2076, which is 2044 + 32.
    EXPECT_EQ(s_u64(ser + 12), 2076u);
    uint8_t digest[32];
    SHA3_256(digest, reinterpret_cast<const uint8_t *>(text), sizeof(text));
    EXPECT_EQ(0, memcmp(ser + 20 + 2044, digest, 32)) << "the signed message ends with the digest";

    EXPECT_EQ(zyr_sign_verify(sign, text, sizeof(text)), 0);
    char changed[sizeof(text)];
    memcpy(changed, text, sizeof(text));
    // Turns the 'n' of "transfer" into 'o'; one changed bit alters the digest, and the record no
    // longer fits the text.
    changed[3] ^= 1;
    EXPECT_NE(zyr_sign_verify(sign, changed, sizeof(changed)), 0);

    size_t total = ZYR_SIGN_HEADER_SIZE + sign->header.sign_pkey_size + sign->header.sign_size;
    // The tampering is done on a copy of the whole record, header, key and signature together, so
    // the original stays as signed.
    Bytes copy(reinterpret_cast<uint8_t *>(sign), reinterpret_cast<uint8_t *>(sign) + total);
    size_t sig_at = ZYR_SIGN_HEADER_SIZE + sign->header.sign_pkey_size;
    copy[sig_at + 20 + 100] ^= 0x08; // inside z
    EXPECT_NE(zyr_sign_verify(reinterpret_cast<zyr_sign_t *>(copy.data()), text, sizeof(text)), 0);
    // Undoes the first flip, so that the next refusal can come only from the changed public key.
    copy[sig_at + 20 + 100] ^= 0x08;
    // The key blob starts right behind the record header; 12 skips its own total and kind, and 500
    // is the offset within the key bytes.
    copy[ZYR_SIGN_HEADER_SIZE + 12 + 500] ^= 0x40; // inside the public key's t1
    EXPECT_NE(zyr_sign_verify(reinterpret_cast<zyr_sign_t *>(copy.data()), text, sizeof(text)), 0);
    free(sign);

    // A copy of the key made through its blobs signs and verifies the same way.
    zyr_enc_key_t *dup = zyr_enc_key_dup(key.get());
    ASSERT_NE(dup, nullptr);
    zyr_sign_t *s2 = zyr_sign_create(dup, text, sizeof(text));
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(zyr_sign_verify(s2, text, sizeof(text)), 0);
    free(s2);
    zyr_enc_key_delete(dup);
}

TEST(DilithiumKeyTypeTest, SignAndVerifyCodesThroughTheKey)
{
    KeyPtr key = s_generate("codes");
    uint8_t msg[32] = {9};
    dilithium_sig_t sig = {};
    // A record size one byte short is refused with -1; the same struct is then used for the real
    // signature.
    EXPECT_EQ(key->get_sign(key.get(), msg, 32, &sig, sizeof(sig) - 1), -1);
    ASSERT_EQ(key->get_sign(key.get(), msg, 32, &sig, sizeof(sig)), 0);
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig) - 1), -1);
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), 0);
    sig.kind = 2; // a signature of another kind
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), -1);
    // The kind is put back first, otherwise the length check below would be hidden behind the -1
    // for the kind.
    sig.kind = 1;
    sig.sig_len -= 1; // wrong length for the message
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), -4);
    sig.sig_len += 1;
    // The delete call frees the record itself, so it gets a heap copy and not the stack variable.
    // The copy shares sig_data with sig, which must not be used after this.
    zyr_enc_key_signature_delete(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM,
                                 memcpy(malloc(sizeof(sig)), &sig, sizeof(sig))); // frees data and record
}

TEST(DilithiumKeyTypeTest, ReadersAcceptTheirFormsAndRefuseTheRest)
{
    KeyPtr key = s_generate("readers");

    // These two valid blobs are the base; each malformed key blob below is a copy with one thing
    // changed.
    Bytes pub = s_pub_blob(key.get());
    Bytes priv = s_priv_blob(key.get());

    // Older public-key form: u32 total, u32 kind, key from offset 12.
    Bytes old = pub;
    // On a little-endian host the first eight bytes of the older form, read as a u64, give 2^32 +
    // 1196, which is not the blob's length. The two forms can thus be told apart.
    uint32_t total32 = uint32_t(old.size()), kind = 1;
    memcpy(old.data(), &total32, 4);
    memcpy(old.data() + 4, &kind, 4);
    // The older form does not use bytes 8 to 11, so they are filled with junk that the reader has
    // to ignore.
    memset(old.data() + 8, 0xEE, 4);
    auto *pk = static_cast<dilithium_pubkey_t *>(zyr_enc_sig_dilithium_read_public_key(old.data(), old.size()));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->kind, 1u);
    EXPECT_EQ(0, memcmp(pk->data, pub.data() + 12, 1184));
    dilithium_public_key_delete(pk);
    // ... which the private-key reader does not take.
    Bytes old_priv = priv;
    // Bytes 8 to 11 still hold kind 1 from the newer form, so what is wrong for the private-key
    // reader is the total, 2^32 + 2812 as a u64.
    total32 = uint32_t(old_priv.size());
    memcpy(old_priv.data(), &total32, 4);
    memcpy(old_priv.data() + 4, &kind, 4);
    EXPECT_EQ(zyr_enc_sig_dilithium_read_private_key(old_priv.data(), old_priv.size()), nullptr);

    // pub chooses the reader the blob is given to, and what names the case if it is accepted by
    // mistake.
    struct Case { const char *what; Bytes blob; bool pub; };
    Bytes bad_kind = pub;
    bad_kind[8] = 4;
    Bytes short_pub(pub.begin(), pub.end() - 1);
    // The total is rewritten to 1195 so that it agrees with the length; the refusal must then come
    // from 1183 key bytes where kind 1 needs 1184.
    uint64_t t = short_pub.size();
    memcpy(short_pub.data(), &t, 8); // consistent head, too few key bytes
    Bytes wrong_total = priv;
    // Makes the total 2813 while the blob keeps its 2812 bytes.
    wrong_total[0] ^= 1;
    // The head-only blobs have 11 bytes, one less than total and kind take together.
    std::vector<Case> cases = {
        {"public kind 4", bad_kind, true},
        {"public key cut short", short_pub, true},
        {"public head only", Bytes(pub.begin(), pub.begin() + 11), true},
        {"private total differs", wrong_total, false},
        {"private head only", Bytes(priv.begin(), priv.begin() + 11), false},
    };
    for (auto &c : cases) {
        void *r = c.pub ? zyr_enc_sig_dilithium_read_public_key(c.blob.data(), c.blob.size())
                        : zyr_enc_sig_dilithium_read_private_key(c.blob.data(), c.blob.size());
        EXPECT_EQ(r, nullptr) << c.what;
    }
    EXPECT_EQ(zyr_enc_sig_dilithium_read_public_key(nullptr, 100), nullptr);

    // Signatures: a 20-byte blob (no data), a data length past the blob, kind 4.
    Bytes empty(20, 0);
    uint64_t v = 20;
    memcpy(empty.data(), &v, 8);
    // Total and kind are valid and the data length is 0, so the absence of data is the one reason
    // left to refuse.
    empty[8] = 1;
    EXPECT_EQ(zyr_enc_sig_dilithium_read_signature(empty.data(), empty.size()), nullptr);
    Bytes sig(20 + 100, 0);
    v = sig.size();
    memcpy(sig.data(), &v, 8);
    sig[8] = 1;
    // One more than the 100 data bytes behind the 20-byte head.
    v = 101;
    memcpy(sig.data() + 12, &v, 8);
    EXPECT_EQ(zyr_enc_sig_dilithium_read_signature(sig.data(), sig.size()), nullptr);
    // This length is 2^64 - 6. Adding the 20-byte head wraps round to 14, so a bounds check that
    // adds without care for overflow would let it through.
    v = ~0ull - 5;
    memcpy(sig.data() + 12, &v, 8);
    EXPECT_EQ(zyr_enc_sig_dilithium_read_signature(sig.data(), sig.size()), nullptr);
    // With the true length the blob is read although its data is all zeros: the reader checks the
    // form, not whether the signature is valid.
    v = 100;
    memcpy(sig.data() + 12, &v, 8);
    auto *s = static_cast<dilithium_sig_t *>(zyr_enc_sig_dilithium_read_signature(sig.data(), sig.size()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sig_len, 100u);
    // This releases the data but not the record, hence the separate free.
    dilithium_signature_delete(s);
    free(s);
    sig[8] = 4;
    EXPECT_EQ(zyr_enc_sig_dilithium_read_signature(sig.data(), sig.size()), nullptr);

    // Older signature form: u32 total, u32 kind, u64 data length, data from 16.
    Bytes olds(16 + 50, 0x5A);
    total32 = uint32_t(olds.size());
    memcpy(olds.data(), &total32, 4);
    memcpy(olds.data() + 4, &kind, 4);
    v = 50;
    // The length sits at offset 8 here, not 12, because the total takes 4 bytes; 16 + 50 gives the
    // 66 bytes of the blob.
    memcpy(olds.data() + 8, &v, 8);
    s = static_cast<dilithium_sig_t *>(zyr_enc_sig_dilithium_read_signature(olds.data(), olds.size()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, 1u);
    EXPECT_EQ(s->sig_len, 50u);
    EXPECT_EQ(s->sig_data[0], 0x5A);
    dilithium_signature_delete(s);
    free(s);

    EXPECT_EQ(zyr_enc_sig_dilithium_ser_public_key_size(nullptr), 0u);
    // An unknown kind has no size and yields 0, and the null data shows that no key bytes are
    // needed to find that out.
    dilithium_pubkey_t odd = {7, nullptr};
    EXPECT_EQ(zyr_enc_sig_dilithium_ser_public_key_size(&odd), 0u);
}
