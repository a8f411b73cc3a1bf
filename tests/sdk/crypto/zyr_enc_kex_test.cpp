// Key-exchange key types through the key framework's slots: generate, Bob's
// and Alice's shared keys, whole-key blobs read back, delete; refused
// lengths, failed random draws and secrets of the wrong size.
#include "kem/kem_test_support.h"
#include "keys_test_support.h"
#include "sdk/crypto/zyr_enc_kex.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using keys_test::from_hex;
using keys_test::KeyPtr;
using keys_test::LogCapture;
using keys_test::to_hex;
using kem_test::ScriptedRandom;
using Bytes = std::vector<uint8_t>;

struct KexType {
    zyr_enc_key_type_t type;
    size_t pub, reply;
};
const KexType s_types[] = {
    {ZYR_ENC_KEY_TYPE_KYBER, 800, 768},
    {ZYR_ENC_KEY_TYPE_NEWHOPE_CPA_KEM, 1824, 2176},
    {ZYR_ENC_KEY_TYPE_MSRLN, 1824, 2048},
};

KeyPtr alice_new(zyr_enc_key_type_t type)
{
    return KeyPtr(zyr_enc_key_new_generate(type, nullptr, 0, nullptr, 0, 0));
}

// Bob's reply to the public key, or empty on failure.
Bytes bob_reply(zyr_enc_key_t *bob, const Bytes &pub)
{
    void *reply = nullptr;
    size_t n = bob->gen_bob_shared_key(bob, pub.data(), pub.size(), &reply);
    Bytes r((uint8_t *)reply, (uint8_t *)reply + n);
    free(reply);
    return r;
}

size_t alice_agree(zyr_enc_key_t *alice, Bytes reply)
{
    return alice->gen_alice_shared_key(alice, alice->private_key, reply.size(), reply.data());
}

Bytes pub_of(const zyr_enc_key_t *k)
{
    return keys_test::bytes(k->public_key, k->public_key_size);
}
Bytes priv_of(const zyr_enc_key_t *k)
{
    return keys_test::bytes(k->private_key, k->private_key_size);
}

} // namespace

TEST(KexKeyTypes, BothPartiesAgreeThroughTheFramework)
{
    for (const auto &t : s_types) {
        SCOPED_TRACE(zyr_enc_get_type_name(t.type));
        for (int run = 0; run < 20; run++) {
            KeyPtr alice = alice_new(t.type);
            KeyPtr bob(zyr_enc_key_new(t.type));
            ASSERT_EQ(alice->public_key_size, t.pub);
            Bytes reply = bob_reply(bob.get(), pub_of(alice.get()));
            ASSERT_EQ(reply.size(), t.reply);
            ASSERT_EQ(alice_agree(alice.get(), reply), 32u);
            ASSERT_EQ(bob->private_key_size, 32u);
            ASSERT_EQ(priv_of(alice.get()), priv_of(bob.get()));
            // The public part stays; a second reply to the same key gives a new secret.
            EXPECT_EQ(alice->public_key_size, t.pub);
        }
    }
}

TEST(KexKeyTypes, KeyReadBackFromItsBlobStillAgrees)
{
    for (const auto &t : s_types) {
        SCOPED_TRACE(zyr_enc_get_type_name(t.type));
        KeyPtr alice = alice_new(t.type);
        size_t size = 0;
        uint8_t *blob = zyr_enc_key_serialize(alice.get(), &size);
        ASSERT_NE(blob, nullptr);
        KeyPtr copy(zyr_enc_key_deserialize(blob, size));
        free(blob);
        ASSERT_TRUE(copy);
        EXPECT_EQ(pub_of(copy.get()), pub_of(alice.get()));
        // The public part travels as it stands: its serialised form is the wire message.
        EXPECT_EQ(keys_test::pub_blob(alice.get()), pub_of(alice.get()));
        KeyPtr bob(zyr_enc_key_new(t.type));
        Bytes reply = bob_reply(bob.get(), pub_of(copy.get()));
        ASSERT_EQ(alice_agree(copy.get(), reply), 32u);
        EXPECT_EQ(priv_of(copy.get()), priv_of(bob.get()));

        // A blob whose secret part was cut short is refused at agreement, not read past.
        KeyPtr cut = alice_new(t.type);
        if (cut->inheritor) {
            cut->inheritor_size -= 1;
        } else {
            cut->private_key_size -= 1;
        }
        blob = zyr_enc_key_serialize(cut.get(), &size);
        KeyPtr damaged(zyr_enc_key_deserialize(blob, size));
        free(blob);
        ASSERT_TRUE(damaged);
        LogCapture log;
        EXPECT_EQ(alice_agree(damaged.get(), reply), 0u);
    }
}

TEST(KexKeyTypes, LengthsOfPeerMessages)
{
    for (const auto &t : s_types) {
        SCOPED_TRACE(zyr_enc_get_type_name(t.type));
        KeyPtr alice = alice_new(t.type);
        KeyPtr bob(zyr_enc_key_new(t.type));
        Bytes pub = pub_of(alice.get());
        LogCapture log;
        EXPECT_TRUE(bob_reply(bob.get(), Bytes(pub.begin(), pub.end() - 1)).empty());
        EXPECT_EQ(bob->private_key, nullptr);
        // Exact lengths both ways: one byte more, or a 100,000-byte message, is
        // refused as well as one byte less.
        for (size_t extra : {size_t(1), size_t(100000)}) {
            Bytes longer = pub;
            longer.resize(pub.size() + extra, 0x42);
            EXPECT_TRUE(bob_reply(bob.get(), longer).empty()) << extra;
            EXPECT_EQ(bob->private_key, nullptr);
        }
        Bytes reply = bob_reply(bob.get(), pub);
        ASSERT_EQ(reply.size(), t.reply);
        EXPECT_EQ(alice_agree(alice.get(), Bytes(reply.begin(), reply.end() - 1)), 0u);
        for (size_t extra : {size_t(1), size_t(100000)}) {
            Bytes longer = reply;
            longer.resize(reply.size() + extra, 0x42);
            EXPECT_EQ(alice_agree(alice.get(), longer), 0u) << extra;
        }
        ASSERT_EQ(alice_agree(alice.get(), reply), 32u);
        EXPECT_EQ(priv_of(alice.get()), priv_of(bob.get()));
    }
}

TEST(KexKeyTypes, BobAgainReplacesSecretAndFreesFormerReply)
{
    for (const auto &t : s_types) {
        KeyPtr alice = alice_new(t.type);
        KeyPtr bob(zyr_enc_key_new(t.type));
        void *reply = nullptr;
        Bytes pub = pub_of(alice.get());
        ASSERT_EQ(bob->gen_bob_shared_key(bob.get(), pub.data(), pub.size(), &reply), t.reply);
        Bytes first = priv_of(bob.get());
        // The former reply is freed by the call (a leak shows under the sanitizers).
        ASSERT_EQ(bob->gen_bob_shared_key(bob.get(), pub.data(), pub.size(), &reply), t.reply);
        EXPECT_NE(priv_of(bob.get()), first);
        free(reply);
    }
}

TEST(KexKeyTypes, FailedRandomSourceMakesNoKeyOrReply)
{
    for (const auto &t : s_types) {
        SCOPED_TRACE(zyr_enc_get_type_name(t.type));
        KeyPtr alice = alice_new(t.type);
        KeyPtr bob(zyr_enc_key_new(t.type));
        Bytes pub = pub_of(alice.get());
        LogCapture log;
        ScriptedRandom fail({}, 0);
        // A generation whose random draw failed gives no key at all.
        EXPECT_EQ(alice_new(t.type), nullptr);
        void *reply = nullptr;
        EXPECT_EQ(bob->gen_bob_shared_key(bob.get(), pub.data(), pub.size(), &reply), 0u);
        EXPECT_EQ(reply, nullptr);
        EXPECT_EQ(bob->private_key, nullptr);
        // Regenerating a key that has a pair keeps the old pair.
        Bytes before = pub_of(alice.get());
        zyr_enc_key_callbacks_get(t.type)->key_new_generate(alice.get(), nullptr, 0, nullptr, 0, 0);
        EXPECT_EQ(pub_of(alice.get()), before);
    }
}

TEST(KexKeyTypes, KyberKeyTypeGivesTheKnownAnswers)
{
    // Round-3 known-answer entry 0 (tests/vectors/kyber), through the key type.
    struct {
        int count;
        const char *d, *z, *m, *pk, *sk_sha3, *ct, *ss;
    } kat[] = {
#include "../../vectors/kyber/kyber512_vectors.inc"
    };
    ScriptedRandom rnd({from_hex(kat[0].d), from_hex(kat[0].z), from_hex(kat[0].m)});
    KeyPtr alice = alice_new(ZYR_ENC_KEY_TYPE_KYBER);
    EXPECT_EQ(to_hex(pub_of(alice.get())), kat[0].pk);
    EXPECT_EQ(alice->inheritor_size, 1632u);
    KeyPtr bob(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_KYBER));
    Bytes reply = bob_reply(bob.get(), pub_of(alice.get()));
    EXPECT_EQ(to_hex(reply), kat[0].ct);
    EXPECT_EQ(to_hex(priv_of(bob.get())), kat[0].ss);
    ASSERT_EQ(alice_agree(alice.get(), from_hex(kat[0].ct)), 32u);
    EXPECT_EQ(to_hex(priv_of(alice.get())), kat[0].ss);
}
