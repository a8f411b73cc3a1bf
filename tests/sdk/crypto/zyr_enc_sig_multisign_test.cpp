// MULTI_CHAINED keys over real member schemes: chained signing and
// verification, tampering, the serialised multi-signature, merging, and
// keys read back from their material that sign again.
#include "keys_test_support.h"
#include "sdk/crypto/zyr_enc_sig_multisign.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/support/zyr_test_packed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using keys_test::LogCapture;
using Bytes = std::vector<uint8_t>;

// Keys own nested material (parameters, members, key bytes), so they go back through the library's
// delete function; plain free would release only the outer structure.
struct KeyDel {
    void operator()(zyr_enc_key_t *k) const { zyr_enc_key_delete(k); }
};
using KeyPtr = std::unique_ptr<zyr_enc_key_t, KeyDel>;
// Signature records are one malloc-style block with no nested pointers to release, so free is
// enough. The damaged copies made with malloc below use the same deleter.
struct FreeDel {
    void operator()(void *p) const { free(p); }
};
using SignPtr = std::unique_ptr<zyr_sign_t, FreeDel>;

// Chains are made of a Dilithium and a Falcon key.
int second_member()
{
    return ZYR_ENC_KEY_TYPE_SIG_FALCON;
}

KeyPtr make_chained(const std::string &seed)
{
    // The position in this array is the member index: Dilithium is member 0 and signs step 0, the
    // second type is member 1 and signs step 1.
    int types[2] = {ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, second_member()};
    // The one seed covers both members, and equal seeds give equal chains, which the repeatability
    // test depends on.
    return KeyPtr(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_MULTI_CHAINED, types, 2, seed.data(), seed.size(), 0));
}

const std::string kData = "chained multi-signature test data";

// No key is passed in, because the record carries the public key it is checked with. The result is
// 0 on success and nonzero on failure.
int verify(const zyr_sign_t *rec, const std::string &data = kData)
{
    return zyr_sign_verify(rec, data.data(), data.size());
}

// The serialised multi-signature inside a record.
uint8_t *ms_bytes(zyr_sign_t *rec) { return rec->pkey_n_sign + rec->header.sign_pkey_size; }

TEST(MultiChainedKeyTest, SignsVerifiesAndCatchesEveryChangedPart)
{
    KeyPtr key = make_chained("multi seed");
    ASSERT_TRUE(key && key->params && key->private_key && key->public_key);
    SignPtr rec(zyr_sign_create(key.get(), kData.data(), kData.size()));
    ASSERT_TRUE(rec);
    EXPECT_EQ(zyr_test::value_of(rec->header.type), (uint32_t)ZYR_SIGN_TYPE_MULTI_CHAINED);
    EXPECT_EQ(verify(rec.get()), 0);
    EXPECT_NE(verify(rec.get(), kData + "!"), 0);

    // This pointer looks into the record's own memory, after the carried public key, so it is
    // valid only while rec lives and must not be freed.
    const uint8_t *ms = ms_bytes(rec.get());
    size_t ms_size = rec->header.sign_size;
    // The reader returns a heap structure with its own buffers. Releasing it takes two calls in
    // this order: zyr_multi_sign_delete for the contents, then free for the structure.
    auto *sig = (zyr_multi_sign_t *)zyr_enc_sig_multisign_read_signature(ms, ms_size);
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->step_count, 2);
    EXPECT_EQ(sig->key_count, 2);
    EXPECT_EQ(sig->order[0], 0);
    EXPECT_EQ(sig->order[1], 1);
    EXPECT_EQ(zyr_test::value_of(sig->step_headers[0].type), (uint32_t)ZYR_SIGN_TYPE_DILITHIUM);
    EXPECT_EQ(zyr_test::value_of(sig->step_headers[1].type), zyr_sign_type_from_key_type(second_member()));
    // Step sizes are taken from the parsed headers because the length of a Falcon signature is not
    // a constant to rely on. The offsets below are built from them, so they are copied out before
    // sig is released.
    const size_t step0 = sig->step_headers[0].sign_size, step1 = sig->step_headers[1].sign_size;
    // Byte-identical when written again.
    size_t again_size = 0;
    uint8_t *again = zyr_enc_sig_multisign_write_signature(sig, &again_size);
    EXPECT_EQ(Bytes(again, again + again_size), Bytes(ms, ms + ms_size));
    // The sum is a 30-byte fixed header, then for each of the two steps 1 order byte and a 14-byte
    // step header, then two 32-byte key hashes, then the two step signatures back to back.
    EXPECT_EQ(again_size, 30 + 15 * 2 + 64 + step0 + step1);
    free(again);
    zyr_multi_sign_delete(sig);
    free(sig);

    // One changed byte in the order, a key hash or either step signature.
    const size_t hashes = 30 + 2 + 28, data = hashes + 64;
    // With two steps the order bytes sit at 30 and 31, the step headers at 32 to 59, the hashes at
    // 60 to 123 and the signatures from 124. Offset 31 is the second order byte, so the flip turns
    // order {0, 1} into {0, 0}. Offsets 65 and 100 fall inside the first and second hash.
    struct {
        const char *what;
        size_t offset;
    } parts[] = {{"order", 31}, {"key hash 0", hashes + 5}, {"key hash 1", hashes + 40},
                 {"step 0 signature", data + step0 / 2}, {"step 1 signature", data + step0 + step1 / 2}};
    for (const auto &p : parts) {
        SCOPED_TRACE(p.what);
        size_t total = zyr_sign_get_size(rec.get());
        // Every round starts from a fresh copy of the good record, so a failure comes from that
        // round's single changed byte and not from earlier damage.
        SignPtr bad((zyr_sign_t *)malloc(total));
        memcpy(bad.get(), rec.get(), total);
        // XOR with 1 changes the byte whatever its value was, which a fixed replacement value
        // could not promise for signature bytes that vary.
        ms_bytes(bad.get())[p.offset] ^= 0x01;
        EXPECT_NE(verify(bad.get()), 0);
    }
}

TEST(MultiChainedKeyTest, SeededKeysRepeatAndOtherKeysFailAtTheFirstStep)
{
    KeyPtr a = make_chained("seed A"), a2 = make_chained("seed A"), b = make_chained("seed B");
    ASSERT_TRUE(a && a2 && b);
    ASSERT_EQ(a->public_key_size, a2->public_key_size);
    // For this key type public_key and private_key hold the serialised material itself, so
    // comparing raw bytes is meaningful. Key types that keep a structure with pointers there must
    // be compared through their serialised form.
    EXPECT_EQ(memcmp(a->public_key, a2->public_key, a->public_key_size), 0);
    EXPECT_EQ(memcmp(a->private_key, a2->private_key, a->private_key_size), 0);
    // The two seeds may give material of different lengths, so the comparison stops at the shorter
    // one to stay within both buffers.
    EXPECT_NE(memcmp(a->public_key, b->public_key, std::min(a->public_key_size, b->public_key_size)), 0);

    SignPtr rec(zyr_sign_create(a.get(), kData.data(), kData.size()));
    ASSERT_TRUE(rec);
    auto *sig = (zyr_multi_sign_t *)zyr_enc_sig_multisign_read_signature(ms_bytes(rec.get()), rec->header.sign_size);
    ASSERT_TRUE(sig);
    // The record signed the SHA3-256 of the data.
    uint8_t digest[32];
    // zyr_sign_create hashes the data before the key signs it. Calling the multi-signature
    // verifier directly skips that step, so the digest has to be passed here; passing kData would
    // fail even for the right key.
    SHA3_256(digest, (const uint8_t *)kData.data(), kData.size());
    // The matching key is checked first, which shows that the digest and the parsed signature are
    // good and leaves the key as the only difference in the next call.
    EXPECT_EQ(zyr_enc_sig_multisign_verify_sign(a.get(), digest, 32, sig, sizeof *sig), 0);
    LogCapture log;
    int rc = zyr_enc_sig_multisign_verify_sign(b.get(), digest, 32, sig, sizeof *sig);
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, -2) << "same member types, so the failure is a step's verification";
    zyr_multi_sign_delete(sig);
    free(sig);
}

// A chained signature made with the given members (copies of the key's own,
// by index) signing the steps in the given order, checked against the key.
int verify_made_by(zyr_enc_key_t *key, std::vector<int> members, std::vector<int32_t> order)
{
    auto *params = (zyr_multi_sign_params_t *)key->params;
    std::vector<zyr_enc_key_t *> copies;
    // The signer is released at the end of this function together with its parameters, so it gets
    // duplicates and the members of the key under test stay untouched.
    for (int m : members)
        copies.push_back(zyr_enc_key_dup(params->keys[m]));
    // Order entries index the copies, not the members of the key under test. With members {1, 0}
    // and order {1, 0}, step 0 takes copies[1], which is member 0, and step 1 takes copies[0],
    // which is member 1.
    zyr_multi_sign_params_t *made = zyr_multi_sign_params_make(
        ZYR_SIGN_TYPE_MULTI_CHAINED, copies.data(), (uint32_t)copies.size(), order.data(), (uint32_t)order.size());
    // 100 and 101 lie outside the verifier's results, so a caller can tell a signature that was
    // never made from one that was made and refused.
    if (!made)
        return 100;
    KeyPtr signer(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_MULTI_CHAINED));
    // Only the parameters are set and no private key bytes are formed: signing works from the
    // member keys held in params.
    signer->params = made;
    zyr_multi_sign_t sig{};
    if (zyr_enc_sig_multisign_get_sign(signer.get(), kData.data(), kData.size(), &sig, sizeof sig) != 0)
        return 101;
    // Signer and verifier both get the raw data here, so no SHA3-256 step is needed; they only
    // have to agree on the bytes.
    int rc = zyr_enc_sig_multisign_verify_sign(key, kData.data(), kData.size(), &sig, sizeof sig);
    // sig lives on the stack, so only its contents are released and no free follows.
    zyr_multi_sign_delete(&sig);
    return rc;
}

TEST(MultiChainedKeyTest, EveryMemberSignsOnceInMemberOrder)
{
    KeyPtr key = make_chained("member order");
    ASSERT_TRUE(key && key->params);
    LogCapture log;
    // This control case shows that the helper can produce an accepted signature, so the refusals
    // below come from the arrangement in each row.
    EXPECT_EQ(verify_made_by(key.get(), {0, 1}, {0, 1}), 0) << "both members, in order";
    // Each row is signed with genuine members of the key, so the individual steps are properly
    // made. What must be refused is the arrangement: a member left out, a member used twice, or an
    // order other than 0, 1.
    struct {
        const char *what;
        std::vector<int> members;
        std::vector<int32_t> order;
    } bad[] = {
        {"second member dropped", {0}, {0}},
        {"first member dropped", {1}, {0}},
        {"first member signs twice", {0, 1}, {0, 0, 1}},
        {"second member signs twice", {0, 1}, {0, 1, 1}},
        // Member 0 still signs step 0 and member 1 step 1, but the order names them swapped.
        {"members swapped", {1, 0}, {1, 0}},
        {"steps swapped", {0, 1}, {1, 0}},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.what);
        int rc = verify_made_by(key.get(), c.members, c.order);
        EXPECT_NE(rc, 0);
        // Without this bound a row that failed to produce a signature at all would return 100 or
        // 101 and pass the check above for the wrong reason.
        EXPECT_LT(rc, 100) << "the signature was made";
    }
}

TEST(MultiChainedKeyTest, KeyReadBackStillSigns)
{
    KeyPtr key = make_chained("reload seed");
    ASSERT_TRUE(key);
    size_t blob_size = 0;
    uint8_t *blob = zyr_enc_key_serialize(key.get(), &blob_size);
    ASSERT_TRUE(blob);
    KeyPtr back(zyr_enc_key_deserialize(blob, blob_size));
    // The blob is released before the new key is used, so the checks below also show that the key
    // does not lean on the buffer it was read from.
    free(blob);
    KeyPtr copy(zyr_enc_key_dup(key.get()));
    // A key read from a blob and a duplicated key must both have their parameters rebuilt, since
    // signing needs the members and not just the key bytes.
    for (auto *k : {back.get(), copy.get()}) {
        ASSERT_TRUE(k && k->params);
        ASSERT_EQ(k->public_key_size, key->public_key_size);
        EXPECT_EQ(memcmp(k->public_key, key->public_key, k->public_key_size), 0);
        SignPtr rec(zyr_sign_create(k, kData.data(), kData.size()));
        ASSERT_TRUE(rec) << "a reloaded multi-signature key signs";
        EXPECT_EQ(verify(rec.get()), 0);
        // Its material forms again into the same bytes.
        KeyPtr formed(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_MULTI_CHAINED));
        // Forming goes the other way from reading: it builds the key bytes from the members in
        // params. A match with the original shows that member order and serialisation survived the
        // reload.
        ASSERT_EQ(zyr_enc_sig_multisign_forming_keys(formed.get(), (zyr_multi_sign_params_t *)k->params), 0);
        ASSERT_EQ(formed->private_key_size, key->private_key_size);
        EXPECT_EQ(memcmp(formed->private_key, key->private_key, key->private_key_size), 0);
    }

    // Public material alone: verifies, cannot sign.
    KeyPtr pub_only(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_MULTI_CHAINED));
    ASSERT_EQ(zyr_enc_key_deserialize_pub_key(pub_only.get(), key->public_key, key->public_key_size), 0);
    SignPtr none(zyr_sign_create(pub_only.get(), kData.data(), kData.size()));
    // Signing without private material ends in a null record, not in a record that later fails to
    // verify.
    EXPECT_FALSE(none);
}

TEST(MultiChainedKeyTest, ReaderAndWriterRefusals)
{
    LogCapture log;
    // One byte less than the 30-byte fixed header, so the reader must stop before it reads any
    // field.
    uint8_t small[29] = {};
    EXPECT_EQ(zyr_enc_sig_multisign_read_signature(small, sizeof small), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));

    // A header claiming more bytes than given.
    Bytes buf(30 + 15 + 32 + 4, 0);
    // Writes the low n bytes of v in little-endian order, as the format stores its numbers: put(0,
    // 82, 8) gives 52 followed by seven zero bytes.
    auto put = [&](size_t off, uint64_t v, int n) {
        for (int i = 0; i < n; i++)
            buf[off + i] = (uint8_t)(v >> (8 * i));
    };
    // The buffer is 30 + 15 + 32 + 4 = 81 bytes, and the header claims 82. The other fields
    // describe one key and one step with 32 hash bytes and 4 signature bytes, so the total is the
    // only false value.
    put(0, buf.size() + 1, 8);
    put(8, 32, 8);
    put(16, 4, 8);
    put(24, ZYR_SIGN_TYPE_MULTI_CHAINED, 4);
    buf[28] = 1;
    buf[29] = 1;
    log.clear();
    EXPECT_EQ(zyr_enc_sig_multisign_read_signature(buf.data(), buf.size()), nullptr);
    EXPECT_TRUE(log.has("Multisign deserialisation error"));
    // Step signature sizes adding up to more than the data.
    put(0, buf.size(), 8);
    put(30 + 1 + 6, 5, 4); // step 0 header: signature size 5 > 4 data bytes
    // Both refusals log the same text, so the capture is emptied first; otherwise the earlier
    // message would satisfy the check.
    log.clear();
    EXPECT_EQ(zyr_enc_sig_multisign_read_signature(buf.data(), buf.size()), nullptr);
    EXPECT_TRUE(log.has("Multisign deserialisation error"));
    // With the step size back at 4 the same buffer is accepted, which pins the refusal before it
    // on that one field.
    put(30 + 1 + 6, 4, 4);
    auto *ok = (zyr_multi_sign_t *)zyr_enc_sig_multisign_read_signature(buf.data(), buf.size());
    ASSERT_TRUE(ok);

    // The combined kind neither verifies nor serialises.
    ok->kind = ZYR_SIGN_TYPE_MULTI_COMBINED;
    KeyPtr key(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_MULTI_CHAINED));
    log.clear();
    // The key has no parameters either, so -1 alone would not say much; the logged message shows
    // that the signature kind was what stopped the call.
    EXPECT_EQ(zyr_enc_sig_multisign_verify_sign(key.get(), "x", 1, ok, sizeof *ok), -1);
    EXPECT_TRUE(log.has("Unsupported multi-signature type"));
    size_t n = 0;
    EXPECT_EQ(zyr_enc_sig_multisign_write_signature(ok, &n), nullptr);
    zyr_multi_sign_delete(ok);
    free(ok);

    // A key without parameters refuses to sign.
    zyr_multi_sign_t empty{};
    EXPECT_EQ(zyr_enc_sig_multisign_get_sign(key.get(), "x", 1, &empty, sizeof empty), -1);
}

TEST(MultiChainedKeyTest, MergingTakesOverKeysAndConcatenatesMaterial)
{
    const std::string seed = "member";
    // These are raw pointers because the merged key takes the members over. They must not be
    // deleted here after the merge.
    zyr_enc_key_t *members[3] = {
        zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed.data(), seed.size(), 0),
        zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS, nullptr, 0, seed.data(), seed.size(), 0),
        zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM),
    };
    // The third member is public-only: a copy of the first one's public key.
    size_t pub_size = 0;
    uint8_t *pub = zyr_enc_key_serialize_pub_key(members[0], &pub_size);
    ASSERT_EQ(zyr_enc_key_deserialize_pub_key(members[2], pub, pub_size), 0);
    free(pub);

    // The first 8 bytes are held back for the total length, which is known only once all the
    // members have been appended.
    Bytes want_pub(8), want_priv(8);
    for (auto *m : members) {
        size_t n = 0;
        uint8_t *p = zyr_enc_key_serialize_pub_key(m, &n);
        want_pub.insert(want_pub.end(), p, p + n);
        free(p);
        // A public-only member adds nothing to the private material, so the private blob holds two
        // members and the public blob three.
        if (m->private_key) {
            p = zyr_enc_key_serialize_priv_key(m, &n);
            want_priv.insert(want_priv.end(), p, p + n);
            free(p);
        }
    }
    // The prefix is little-endian and counts its own 8 bytes, because size() already includes the
    // space held back for it.
    for (int i = 0; i < 8; i++) {
        want_pub[i] = (uint8_t)(want_pub.size() >> (8 * i));
        want_priv[i] = (uint8_t)(want_priv.size() >> (8 * i));
    }
    KeyPtr merged(zyr_enc_merge_keys_to_multisign_key(members, 3));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->type, ZYR_ENC_KEY_TYPE_MULTI_CHAINED);
    EXPECT_EQ(Bytes((uint8_t *)merged->public_key, (uint8_t *)merged->public_key + merged->public_key_size), want_pub);
    EXPECT_EQ(Bytes((uint8_t *)merged->private_key, (uint8_t *)merged->private_key + merged->private_key_size),
              want_priv);
    // Pointer equality, not equal content: the merged key holds the very member object it was
    // given and not a copy.
    EXPECT_EQ(((zyr_multi_sign_params_t *)merged->params)->keys[1], members[1]);
    // The public-only member cannot sign its step.
    EXPECT_FALSE(SignPtr(zyr_sign_create(merged.get(), kData.data(), kData.size())));
}

} // namespace
