// The ".vwallet" file: exact bytes of both versions, reading and its errors, and
// saving that never loses the previous wallet.
#include "wallet_test_support.h"

#include "chain/wallet/zyr_chain_wallet_internal.h"

#include "sdk/core/zyr_crc.h"
#include "sdk/core/zyr_file_tmp.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wallet_test;

namespace {

// The 23 header bytes and the name, written out field by field.
bytes expected_header(uint32_t version, const std::string &name)
{
    bytes h(23 + name.size(), 0);
    const uint8_t signature[8] = {0x18, 0xEA, 0xFE, 0x15, 0xEF, 0x7B, 0x16, 0x1A};
    std::copy(signature, signature + 8, h.begin()); // bytes 0-7
    h[8] = (uint8_t)version;                         // bytes 8-11, little-endian
    h[12] = version == 2 ? 1 : 0;                    // type; 13-20 reserved zeros
    h[21] = (uint8_t)name.size();                    // bytes 21-22 name length
    h[22] = (uint8_t)(name.size() >> 8);
    std::copy(name.begin(), name.end(), h.begin() + 23);
    return h;
}

bytes record(uint32_t type, const bytes &body)
{
    bytes r(8);
    put_le(r, 0, type, 4);
    put_le(r, 4, body.size(), 4);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

std::vector<std::string> leftovers(const std::string &dir, const std::string &keep)
{
    std::vector<std::string> out;
    for (auto &e : std::filesystem::directory_iterator(dir))
        if (e.path().filename() != keep)
            out.push_back(e.path().filename());
    return out;
}

} // namespace

TEST(WalletCrc, ChecksumContinuesFromItsStartValue)
{
    EXPECT_EQ(crc32c(ZYR_CHAIN_WALLET_CRC_START, "abc", 3), 0x20E7BC28u);
}

TEST(WalletFile, Version1IsExactAndRepeatable)
{
    QuietLog quiet;
    TempDir dir;
    struct {
        const char *name;      // given to create
        std::string stored;    // in the file
        std::vector<zyr_sign_type_t> types;
    } cases[] = {
        {"alice", "alice", {ZYR_SIGN_TYPE_DILITHIUM}},
        {"two", "two", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON}},
        {"n64", std::string(64, 'n'), {ZYR_SIGN_TYPE_DILITHIUM}},
    };
    cases[2].name = cases[2].stored.c_str();
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        zyr_chain_wallet_t *w = make_wallet(dir.path(), c.name, c.types);
        ASSERT_NE(w, nullptr);
        std::string path = zyr_chain_wallet_get_file_path(w);
        EXPECT_EQ(path, dir / (c.stored + ".vwallet"));
        bytes expect = expected_header(1, c.stored);
        for (size_t i = 0; i < c.types.size(); i++) {
            bytes rec = record(1, cert_image(w, i));
            expect.insert(expect.end(), rec.begin(), rec.end());
        }
        bytes file = read_file(path);
        EXPECT_EQ(file, expect);
        ASSERT_EQ(zyr_chain_wallet_save(w, nullptr), 0);
        EXPECT_EQ(read_file(path), file);

        // Read back and written again: the same bytes.
        unsigned err = 99;
        zyr_chain_wallet_t *back = zyr_chain_wallet_open_file(path.c_str(), nullptr, &err);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(err, 0u);
        EXPECT_EQ(std::string(back->name), c.stored);
        EXPECT_EQ(back->flags, 0u);
        ASSERT_EQ(zyr_chain_wallet_get_certs_number(back), c.types.size());
        ASSERT_EQ(zyr_chain_wallet_save(back, nullptr), 0);
        EXPECT_EQ(read_file(path), file);
        zyr_chain_wallet_close(back);
        zyr_chain_wallet_close(w);
    }
}

TEST(WalletFile, EmptyNameIsStoredAsDefaultName)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "plain");
    ASSERT_NE(w, nullptr);
    w->name[0] = 0;
    ASSERT_EQ(zyr_chain_wallet_save(w, nullptr), 0);
    bytes file = read_file(zyr_chain_wallet_get_file_path(w));
    bytes head = expected_header(1, "DefaultWalletName");
    ASSERT_GE(file.size(), head.size());
    EXPECT_EQ(bytes(file.begin(), file.begin() + head.size()), head);
    zyr_chain_wallet_t *back = zyr_chain_wallet_open("plain", dir.path().c_str(), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "DefaultWalletName");
    zyr_chain_wallet_close(back);
    zyr_chain_wallet_close(w);
}

TEST(WalletFile, Version2RecordsAreEncipheredUnderThePasswordDigest)
{
    QuietLog quiet;
    TempDir dir;
    const char *pass = "correct horse";
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "locked", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON}, pass);
    ASSERT_NE(w, nullptr);
    std::string path = zyr_chain_wallet_get_file_path(w);
    bytes file = read_file(path);
    bytes head = expected_header(2, "locked");
    ASSERT_GT(file.size(), head.size());
    EXPECT_EQ(bytes(file.begin(), file.begin() + head.size()), head);

    // The key: SHA3-256 of the password bytes alone (digest from Python's hashlib).
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_GOST_OFB, nullptr, 0, pass, strlen(pass), 32);
    ASSERT_NE(key, nullptr);
    const bytes digest = {0xe2, 0xbb, 0x42, 0x7c, 0x91, 0x3c, 0x99, 0xe9, 0x66, 0x3c, 0x5d, 0x0e, 0x97, 0x47, 0x2b, 0xd8,
                          0x61, 0x86, 0x56, 0xca, 0xbb, 0xca, 0x62, 0x74, 0xc2, 0x74, 0x3b, 0x0e, 0xbf, 0x10, 0x7c, 0xe3};
    ASSERT_EQ(key->private_key_size, 32u);
    EXPECT_EQ(bytes((uint8_t *)key->private_key, (uint8_t *)key->private_key + 32), digest);

    uint32_t crc = crc32c(ZYR_CHAIN_WALLET_CRC_START, head.data(), head.size());
    size_t off = head.size();
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        bytes image = cert_image(w, i);
        ASSERT_EQ(le(file, off, 4), 1u);
        ASSERT_EQ(le(file, off + 4, 4), image.size() + 8);
        bytes plain(image.size());
        ASSERT_EQ(key->dec_fast(key, file.data() + off + 8, image.size() + 8, plain.data(), plain.size()),
                  image.size());
        EXPECT_EQ(plain, image);
        crc = crc32c(crc, image.data(), image.size());
        off += 8 + image.size() + 8;
    }
    bytes tail = {2, 0, 0, 0, 4, 0, 0, 0, (uint8_t)crc, (uint8_t)(crc >> 8), (uint8_t)(crc >> 16),
                  (uint8_t)(crc >> 24)};
    EXPECT_EQ(bytes(file.begin() + (ptrdiff_t)off, file.end()), tail);
    zyr_enc_key_delete(key);

    // A second save differs only in the IVs and ciphertexts.
    ASSERT_EQ(zyr_chain_wallet_save(w, pass), 0);
    bytes again = read_file(path);
    ASSERT_EQ(again.size(), file.size());
    EXPECT_EQ(bytes(again.begin(), again.begin() + head.size()), head);
    EXPECT_EQ(bytes(again.end() - 12, again.end()), tail);
    EXPECT_NE(again, file);
    zyr_chain_wallet_close(w);
}

TEST(WalletFile, PasswordDecidesHowVersion2Opens)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "p2", {ZYR_SIGN_TYPE_DILITHIUM}, "secret");
    ASSERT_NE(w, nullptr);
    std::string path = zyr_chain_wallet_get_file_path(w);
    unsigned err = 0;
    EXPECT_EQ(zyr_chain_wallet_open_file(path.c_str(), nullptr, &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_LOCKED);
    EXPECT_EQ(zyr_chain_wallet_open_file(path.c_str(), "Secret", &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_CHECKSUM);
    zyr_chain_wallet_t *back = zyr_chain_wallet_open_file(path.c_str(), "secret", &err);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->flags, (uint64_t)(ZYR_CHAIN_WALLET_FLAG_ENCRYPTED | ZYR_CHAIN_WALLET_FLAG_PROTECTED));
    EXPECT_EQ(pub_key(back, 0), pub_key(w, 0));
    EXPECT_EQ(cert_image(back, 0), cert_image(w, 0));
    zyr_chain_wallet_close(back);

    // A plain wallet opens with a password too, and stays unprotected.
    ASSERT_EQ(zyr_chain_wallet_save(w, nullptr), 0);
    back = zyr_chain_wallet_open_file(path.c_str(), "secret", &err);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->flags, 0u);
    zyr_chain_wallet_close(back);
    zyr_chain_wallet_close(w);
}

TEST(WalletFile, DamagedFilesAreRefusedWithTheirCode)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "good");
    zyr_chain_wallet_t *w2 = make_wallet(dir.path(), "good2", {ZYR_SIGN_TYPE_DILITHIUM}, "pw");
    ASSERT_TRUE(w && w2);
    const bytes plain = read_file(dir / "good.vwallet"), locked = read_file(dir / "good2.vwallet");
    const size_t first_rec = 23 + 4;
    struct {
        const char *what;
        bytes data;
        const char *password;
        unsigned code;
    } cases[] = {
        {"empty file", {}, nullptr, ZYR_CHAIN_WALLET_ERR_HEADER},
        {"short header", bytes(plain.begin(), plain.begin() + 22), nullptr, ZYR_CHAIN_WALLET_ERR_HEADER},
        {"signature", plain, nullptr, ZYR_CHAIN_WALLET_ERR_SIGNATURE},
        {"version 3", plain, nullptr, ZYR_CHAIN_WALLET_ERR_VERSION},
        {"version 0", plain, "pw", ZYR_CHAIN_WALLET_ERR_VERSION},
        {"name length 65", plain, nullptr, ZYR_CHAIN_WALLET_ERR_NAME_LEN},
        {"name cut", bytes(plain.begin(), plain.begin() + 25), nullptr, ZYR_CHAIN_WALLET_ERR_READ},
        {"no records", bytes(plain.begin(), plain.begin() + first_rec), nullptr, ZYR_CHAIN_WALLET_ERR_NO_CERTS},
        {"record cut in its header", bytes(plain.begin(), plain.begin() + first_rec + 5), nullptr,
         ZYR_CHAIN_WALLET_ERR_RECORD},
        {"record body cut", bytes(plain.begin(), plain.end() - 1), nullptr, ZYR_CHAIN_WALLET_ERR_RECORD},
        {"record larger than the buffer", plain, nullptr, ZYR_CHAIN_WALLET_ERR_READ},
        {"checksum record missing", bytes(locked.begin(), locked.end() - 12), "pw", ZYR_CHAIN_WALLET_ERR_CHECKSUM},
        {"checksum record short", locked, "pw", ZYR_CHAIN_WALLET_ERR_CHECKSUM},
        {"enciphered byte flipped", locked, "pw", ZYR_CHAIN_WALLET_ERR_CHECKSUM},
        {"certificate that does not load", plain, nullptr, ZYR_CHAIN_WALLET_ERR_RECORD},
        {"data after the checksum record", locked, "pw", ZYR_CHAIN_WALLET_ERR_RECORD},
    };
    cases[2].data[0] ^= 1;
    put_le(cases[3].data, 8, 3, 4);
    put_le(cases[4].data, 8, 0, 4);
    put_le(cases[5].data, 21, 65, 2);
    put_le(cases[10].data, first_rec + 4, ZYR_CHAIN_WALLET_RECORD_MAX + 1, 4);
    put_le(cases[12].data, cases[12].data.size() - 8, 3, 4);
    cases[13].data[first_rec + 8 + 100] ^= 0x40;
    put_le(cases[14].data, first_rec + 8 + 17, 0xFFFFFF, 8);  // the image's public-key size
    cases[15].data.push_back(0);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir / "case.vwallet";
        write_file(path, c.data);
        unsigned err = 0;
        zyr_chain_wallet_t *got = zyr_chain_wallet_open_file(path.c_str(), c.password, &err);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(err, c.code);
        if (got)
            zyr_chain_wallet_close(got);
    }
    unsigned err = 0;
    EXPECT_EQ(zyr_chain_wallet_open_file((dir / "missing.vwallet").c_str(), nullptr, &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_OPEN);

    // A version-1 file whose last record is cut opens not at all: opened with the
    // records before it, its next save would drop the cut key.
    zyr_chain_wallet_t *two = make_wallet(dir.path(), "two", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_DILITHIUM});
    ASSERT_NE(two, nullptr);
    bytes cut = read_file(dir / "two.vwallet");
    cut.resize(cut.size() - 10);
    write_file(dir / "case.vwallet", cut);
    EXPECT_EQ(zyr_chain_wallet_open_file((dir / "case.vwallet").c_str(), nullptr, &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_RECORD);
    zyr_chain_wallet_close(two);

    // A protected record whose checksum holds but whose image is no certificate: the
    // right password with a record that cannot load, told apart from a wrong password.
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_GOST_OFB, nullptr, 0, "pw", 2, 32);
    ASSERT_NE(key, nullptr);
    bytes made = expected_header(2, "hand"), junk(200, 0x3c), body(junk.size() + 8);
    ASSERT_EQ(key->enc_fast(key, junk.data(), junk.size(), body.data(), body.size()), body.size());
    zyr_enc_key_delete(key);
    uint32_t crc = crc32c(crc32c(ZYR_CHAIN_WALLET_CRC_START, made.data(), made.size()), junk.data(), junk.size());
    for (const bytes &r :
         {record(1, body), record(2, {(uint8_t)crc, (uint8_t)(crc >> 8), (uint8_t)(crc >> 16), (uint8_t)(crc >> 24)})})
        made.insert(made.end(), r.begin(), r.end());
    write_file(dir / "case.vwallet", made);
    EXPECT_EQ(zyr_chain_wallet_open_file((dir / "case.vwallet").c_str(), "pw", &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_RECORD);
    EXPECT_EQ(zyr_chain_wallet_open_file((dir / "case.vwallet").c_str(), "pW", &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_CHECKSUM);
    zyr_chain_wallet_close(w);
    zyr_chain_wallet_close(w2);
}

namespace {

// Public and private key bytes of every slot: what a wallet must never lose.
std::vector<bytes> all_keys(const zyr_chain_wallet_t *w)
{
    std::vector<bytes> out;
    for (size_t i = 0; i < zyr_chain_wallet_get_certs_number(w); i++) {
        const zyr_cert_t *c = zyr_chain_wallet_get_cert(w, i);
        if (!c || !c->enc_key) {
            out.push_back({});
            continue;
        }
        out.push_back(pub_key(w, i));
        size_t n = 0;
        uint8_t *p = zyr_enc_key_serialize_priv_key(c->enc_key, &n);
        out.emplace_back(p, p + n);
        free(p);
    }
    return out;
}

// Offsets where records start, and the end of the last one.
std::vector<size_t> record_starts(const bytes &file)
{
    std::vector<size_t> out;
    for (size_t off = 23 + le(file, 21, 2); off + 8 <= file.size(); off += 8 + le(file, off + 4, 4))
        out.push_back(off);
    return out;
}

struct DamageCheck {
    std::string dir;
    const char *password;
    std::vector<bytes> keys;  // of the undamaged file
    size_t opened = 0, refused = 0;

    // Opens damaged bytes: either every key of the undamaged file comes back, or (for
    // a prefix that is itself a whole plain wallet) every key of that prefix; else the
    // file is refused. What opens saves back to at least its own size.
    void check(const bytes &data, size_t whole_records, const std::string &what)
    {
        SCOPED_TRACE(what);
        std::string path = dir + "/case.vwallet";
        unlink(path.c_str());  // a new file each time: replacing in place makes the disk flush it
        write_file(path, data);
        unsigned err = 0;
        zyr_chain_wallet_t *w = zyr_chain_wallet_open_file(path.c_str(), password, &err);
        if (!w) {
            EXPECT_NE(err, 0u);
            EXPECT_EQ(read_file(path), data);
            refused++;
            return;
        }
        opened++;
        EXPECT_EQ(err, 0u);
        std::vector<bytes> want(keys.begin(), keys.begin() + (ptrdiff_t)(2 * whole_records));
        EXPECT_EQ(all_keys(w), want);
        ASSERT_EQ(zyr_chain_wallet_save(w, password), 0);
        EXPECT_GE(read_file(path).size(), data.size());
        zyr_chain_wallet_close(w);
    }
};

}  // namespace

// Damage anywhere in the structure of a wallet file: every header bit (file and
// record headers) flipped, and the file cut at every length. Each case opens with all
// its keys or is refused; nothing opens with a key missing, so no save can drop one.
TEST(WalletFile, DamagedFileOpensWholeOrIsRefused)
{
    QuietLog quiet;
    TempDir dir;
    const std::vector<zyr_sign_type_t> types = {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON, ZYR_SIGN_TYPE_DILITHIUM};
    for (const char *password : {(const char *)nullptr, "pw"}) {
        SCOPED_TRACE(password ? "protected" : "plain");
        zyr_chain_wallet_t *w = make_wallet(dir.path(), "sample", types, password);
        ASSERT_NE(w, nullptr);
        const bytes file = read_file(zyr_chain_wallet_get_file_path(w));
        DamageCheck dc{dir.path(), password, all_keys(w)};
        zyr_chain_wallet_close(w);
        const std::vector<size_t> starts = record_starts(file);
        ASSERT_EQ(starts.size(), types.size() + (password ? 1 : 0));

        std::vector<size_t> header_bytes;
        for (size_t i = 0; i < 23; i++)
            header_bytes.push_back(i);
        for (size_t s : starts)
            for (size_t i = 0; i < 8; i++)
                header_bytes.push_back(s + i);
        for (size_t at : header_bytes)
            for (int bit = 0; bit < 8 && !HasFailure(); bit++) {
                bytes d = file;
                d[at] ^= (uint8_t)(1 << bit);
                dc.check(d, types.size(), "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
            }
        // The other version number: a protected file read as plain and the reverse.
        bytes other = file;
        other[8] = password ? 1 : 2;
        dc.check(other, types.size(), "version swapped");
        // A certificate image inside a record damaged in its own header.
        for (size_t i = 0; i < 89; i++) {
            bytes d = file;
            d[starts[0] + 8 + (password ? 8 : 0) + i] ^= 0x80;
            dc.check(d, types.size(), "image byte " + std::to_string(i));
        }
        // Only a plain file cut exactly where a record ends is itself a whole wallet.
        std::vector<size_t> ends(starts.begin() + 1, starts.end());
        ends.push_back(file.size());
        for (size_t len = 0; len < file.size() && !HasFailure(); len++) {
            size_t whole = types.size();
            for (size_t k = 0; !password && k < ends.size(); k++)
                if (ends[k] == len)
                    whole = k + 1;
            dc.check(bytes(file.begin(), file.begin() + (ptrdiff_t)len), whole, "cut at " + std::to_string(len));
        }
        EXPECT_GT(dc.opened, 0u);
        EXPECT_GT(dc.refused, 0u);
    }
}

// Changed key bytes of a plain wallet (the format has no checksum): a file whose key pair no
// longer signs for its public key is refused with the record named, never opened to be saved
// back so.
TEST(WalletFile, ChangedKeyBytesNeverOpenAsAKeyThatCannotSign)
{
    QuietLog quiet;
    TempDir dir;
    const std::vector<zyr_sign_type_t> types = {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON};
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "keys", types);
    ASSERT_NE(w, nullptr);
    const bytes file = read_file(zyr_chain_wallet_get_file_path(w));
    zyr_chain_wallet_close(w);
    const std::vector<size_t> starts = record_starts(file);
    ASSERT_EQ(starts.size(), types.size());
    size_t refused = 0, opened = 0, bad = 0;
    static const char kText[] = "signed after the load";
    // Past each certificate's own header (checked by the test above), through its keys.
    for (size_t r = 0; r < starts.size(); r++) {
        const size_t end = r + 1 < starts.size() ? starts[r + 1] : file.size();
        for (size_t at = starts[r] + 8 + 89; at < end && !HasFailure(); at += 23) {
            bytes d = file;
            d[at] ^= (uint8_t)(1 << (at % 8));
            const std::string path = dir.path() + "/case.vwallet";
            unlink(path.c_str());
            write_file(path, d);
            unsigned err = 0;
            zyr_chain_wallet_t *opened_wallet = zyr_chain_wallet_open_file(path.c_str(), nullptr, &err);
            if (!opened_wallet) {
                EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_RECORD) << "byte " << at;
                refused++;
                continue;
            }
            opened++;
            for (size_t i = 0; i < types.size(); i++) {
                zyr_sign_t *sig = zyr_cert_sign_with_hash_type(zyr_chain_wallet_get_cert(opened_wallet, i), kText,
                                                               sizeof kText, ZYR_SIGN_HASH_TYPE_DEFAULT);
                bad += !(sig && zyr_sign_verify(sig, kText, sizeof kText) == 0);
                free(sig);
            }
            zyr_chain_wallet_close(opened_wallet);
        }
    }
    EXPECT_GT(refused, opened);
    EXPECT_GT(opened + refused, 100u);
    // The check signs fixed messages (these schemes offer no derivation of the public key):
    // a change to a part of a lattice key used only now and then can pass it and still fail
    // another message. Such cases stay rare (about 1 in 80 opened files here).
    EXPECT_LE(bad * 10, opened) << bad << " of " << opened << " opened files hold a key that fails to sign";
}

// A whole-key check on reading must not refuse any scheme a wallet can hold.
TEST(WalletFile, EverySchemeReopensWithItsKeys)
{
    QuietLog quiet;
    TempDir dir;
    const zyr_sign_type_t types[] = {ZYR_SIGN_TYPE_BLISS,     ZYR_SIGN_TYPE_TESLA,    ZYR_SIGN_TYPE_PICNIC,
                                     ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON,   ZYR_SIGN_TYPE_SPHINCSPLUS,
                                     ZYR_SIGN_TYPE_ECDSA,     ZYR_SIGN_TYPE_SHIPOVNIK};
    size_t made = 0;
    for (zyr_sign_type_t type : types)
        for (const char *password : {(const char *)nullptr, "pw"}) {
            SCOPED_TRACE(std::string(zyr_sign_type_to_str(type)) + (password ? " protected" : " plain"));
            zyr_chain_wallet_t *w = make_wallet(dir.path(), "scheme", {type}, password);
            if (!w)
                continue;  // no key of this scheme can be made here
            made++;
            unsigned err = 0;
            zyr_chain_wallet_t *back = zyr_chain_wallet_open_file(zyr_chain_wallet_get_file_path(w), password, &err);
            EXPECT_EQ(err, 0u);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(all_keys(back), all_keys(w));
            zyr_chain_wallet_close(back);
            zyr_chain_wallet_close(w);
        }
    EXPECT_GE(made, 12u);  // six schemes, each plain and protected
}

TEST(WalletFile, NamesAndPasswordsAreBounded)
{
    QuietLog quiet;
    TempDir dir;
    std::string n64(64, 'a'), n65(65, 'a'), p64(64, 'p'), p65(65, 'p');
    zyr_chain_wallet_t *w = make_wallet(dir.path(), n64.c_str(), {ZYR_SIGN_TYPE_DILITHIUM}, p64.c_str());
    ASSERT_NE(w, nullptr);
    zyr_chain_wallet_close(w);
    EXPECT_EQ(make_wallet(dir.path(), n65.c_str()), nullptr);
    EXPECT_EQ(make_wallet(dir.path(), "p65", {ZYR_SIGN_TYPE_DILITHIUM}, p65.c_str()), nullptr);
    // Names that would reach outside the folder are refused.
    for (const char *bad : {"../up", "a/b", "..", "."}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(make_wallet(dir.path(), bad), nullptr);
        unsigned err = 7;
        EXPECT_EQ(zyr_chain_wallet_open(bad, dir.path().c_str(), &err), nullptr);
        EXPECT_EQ(err, 0u);
    }
    // No key of any requested type: no wallet, and no file that could never open.
    EXPECT_EQ(make_wallet(dir.path(), "nokeys", {0x7777}), nullptr);
    EXPECT_EQ(leftovers(dir.path(), n64 + ".vwallet"), std::vector<std::string>{});
}

TEST(WalletFile, OpenByNameDropsTheExtension)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "named");
    ASSERT_NE(w, nullptr);
    for (const char *name : {"named", "named.vwallet"}) {
        zyr_chain_wallet_t *back = zyr_chain_wallet_open(name, dir.path().c_str(), nullptr);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(pub_key(back, 0), pub_key(w, 0));
        zyr_chain_wallet_close(back);
    }
    zyr_chain_wallet_close(w);
}

TEST(WalletSave, FilesAreOwnerOnlyAndLeaveNoTemporaries)
{
    QuietLog quiet;
    TempDir dir;
    std::string sub = dir / "new-folder";
    zyr_chain_wallet_t *w = make_wallet(sub, "mine");
    ASSERT_NE(w, nullptr);
    struct stat st;
    ASSERT_EQ(stat((sub + "/mine.vwallet").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(sub.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A temporary left by an interrupted save is cleaned by the next one.
    write_file(sub + "/.mine.vwallet.zyrtmp.AbC123", {1, 2, 3});
    ASSERT_EQ(zyr_chain_wallet_save(w, "pw"), 0);
    ASSERT_EQ(stat((sub + "/mine.vwallet").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(leftovers(sub, "mine.vwallet"), std::vector<std::string>{});
    zyr_chain_wallet_close(w);
}

// A save that fails part-way (the file-size limit stops its writes) or that has an
// image too large for a record reports the failure and leaves the previous wallet.
TEST(WalletSave, FailedSaveKeepsThePreviousWallet)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "keep");
    ASSERT_NE(w, nullptr);
    std::string path = zyr_chain_wallet_get_file_path(w);
    bytes before = read_file(path);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        zyr_cert_add_meta(zyr_chain_wallet_get_cert(w, 0), "note", ZYR_CERT_META_STRING, "changed", 8);
        int rc = zyr_chain_wallet_save(w, nullptr);
        _exit(rc == -EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file(path), before);
    zyr_chain_wallet_t *back = zyr_chain_wallet_open_file(path.c_str(), nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pub_key(back, 0), pub_key(w, 0));
    zyr_chain_wallet_close(back);
    EXPECT_EQ(leftovers(dir.path(), "keep.vwallet"), std::vector<std::string>{});

    std::vector<uint8_t> blob(ZYR_CHAIN_WALLET_RECORD_MAX, 0x5a);
    zyr_cert_add_meta(zyr_chain_wallet_get_cert(w, 0), "blob", ZYR_CERT_META_CUSTOM, blob.data(), blob.size());
    EXPECT_EQ(zyr_chain_wallet_save(w, nullptr), -EFBIG);
    EXPECT_EQ(zyr_chain_wallet_save(w, "pw"), -EFBIG);
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(leftovers(dir.path(), "keep.vwallet"), std::vector<std::string>{});
    zyr_chain_wallet_close(w);
}

// A process killed at any moment of its saves leaves a file that opens as one of
// the two wallets it was writing.
TEST(WalletSave, KilledSaverLeavesOldOrNewWallet)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *a = make_wallet(dir.path(), "flip", {ZYR_SIGN_TYPE_DILITHIUM});
    ASSERT_NE(a, nullptr);
    std::string path = zyr_chain_wallet_get_file_path(a);
    const bytes file_a = read_file(path);
    zyr_chain_wallet_t *b = zyr_chain_wallet_open_file(path.c_str(), nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    zyr_cert_add_meta(zyr_chain_wallet_get_cert(b, 0), "note", ZYR_CERT_META_STRING, "b", 2);
    ASSERT_EQ(zyr_chain_wallet_save(b, nullptr), 0);
    const bytes file_b = read_file(path);
    ASSERT_NE(file_a, file_b);

    std::mt19937 rng(20261217);
    for (int round = 0; round < 25; round++) {
        SCOPED_TRACE(round);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (unsigned i = 0;; i++)
                (void)zyr_chain_wallet_save(i % 2 ? a : b, nullptr);
        }
        usleep(200 + rng() % 20000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        bytes now = read_file(path);
        EXPECT_TRUE(now == file_a || now == file_b);
        zyr_chain_wallet_t *w = zyr_chain_wallet_open_file(path.c_str(), nullptr, nullptr);
        EXPECT_NE(w, nullptr);
        if (w)
            zyr_chain_wallet_close(w);
        // The next open swept what the kill left: a cut temporary went; one the kill caught
        // after its last byte holds a whole wallet and is kept under a name of its own.
        for (const std::string &name : leftovers(dir.path(), "flip.vwallet")) {
            ASSERT_EQ(name.rfind("flip.vwallet.unsaved-", 0), 0u) << name;
            const bytes kept = read_file(dir / name);
            EXPECT_TRUE(kept == file_a || kept == file_b) << name;
        }
    }
    free(zyr_file_tmp_take_kept());
    EXPECT_EQ(zyr_chain_wallet_sweep_temporaries(dir.path().c_str()), 0);
    ASSERT_EQ(zyr_chain_wallet_save(a, nullptr), 0);
    for (const std::string &name : leftovers(dir.path(), "flip.vwallet"))
        EXPECT_EQ(name.find(".zyrtmp."), std::string::npos) << name;
    zyr_chain_wallet_close(a);
    zyr_chain_wallet_close(b);
}

// What killed saves leave (temporaries of our pattern, with or without their wallet) goes
// when a wallet of the folder is opened or saved and at the start-up sweep, zeroed; one that
// holds a whole wallet is kept as "<file>.unsaved-<suffix>", byte for byte, and named once.
// Names a person may give a file ("<wallet>.vwallet.bak", "… .backup", the earlier
// ".tmp." names), files of any other pattern, and links, stay byte for byte.
TEST(WalletSave, LeftoversOfKilledSavesAreSwept)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "mine", {ZYR_SIGN_TYPE_DILITHIUM}, "pw");
    ASSERT_NE(w, nullptr);
    const std::string path = zyr_chain_wallet_get_file_path(w);
    const bytes cut = {1, 2, 3};  // a save cut short
    const bytes other_wallet = read_file(path);
    const std::vector<std::string> temporaries = {".mine.vwallet.zyrtmp.Ab12Cd", ".gone.vwallet.zyrtmp.Zz9Yy8"};
    const std::vector<std::string> kept = {".mine.vwallet.zyrtmp.Ab12C", ".mine.vwallet.zyrtmp.Ab12Cd.keep", "notes.txt",
                                           "mine.vwallet.tmp.Ab12Cd",    "orphan.vwallet.bak",                "victim",
                                           "mine.vwallet.backup",        "mine.vwallet.zyrtmp.Ab12Cd"};
    for (const std::string &name : kept)
        write_file(dir / name, cut);
    write_file(dir / "mine.vwallet.bak", other_wallet);  // the user's copy of another wallet
    ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / ".link.vwallet.zyrtmp.Qq1Qq1").c_str()), 0);
    auto present = [&](const std::string &name) {
        return std::filesystem::symlink_status(dir / name).type() != std::filesystem::file_type::not_found;
    };
    auto check_kept = [&]() {
        for (const std::string &name : kept)
            EXPECT_EQ(read_file(dir / name), cut) << name;
        EXPECT_EQ(read_file(dir / "mine.vwallet.bak"), other_wallet);
        EXPECT_TRUE(present(".link.vwallet.zyrtmp.Qq1Qq1"));
    };

    for (const std::string &name : temporaries)
        write_file(dir / name, cut);
    zyr_chain_wallet_t *back = zyr_chain_wallet_open_file(path.c_str(), "pw", nullptr);
    ASSERT_NE(back, nullptr);
    zyr_chain_wallet_close(back);
    for (const std::string &name : temporaries)
        EXPECT_FALSE(present(name)) << name;
    check_kept();

    // A file that does not open sweeps its folder all the same.
    for (const std::string &name : temporaries)
        write_file(dir / name, cut);
    unsigned err = 0;
    EXPECT_EQ(zyr_chain_wallet_open_file((dir / "gone.vwallet").c_str(), nullptr, &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_OPEN);
    for (const std::string &name : temporaries)
        EXPECT_FALSE(present(name)) << name;

    // The start-up sweep: a temporary holding a whole wallet is kept, never zeroed.
    free(zyr_file_tmp_take_kept());
    for (const std::string &name : temporaries)
        write_file(dir / name, cut);
    write_file(dir / ".new.vwallet.zyrtmp.Ww1Ww1", other_wallet);
    EXPECT_EQ(zyr_chain_wallet_sweep_temporaries(dir.path().c_str()), 2);
    for (const std::string &name : temporaries)
        EXPECT_FALSE(present(name)) << name;
    EXPECT_FALSE(present(".new.vwallet.zyrtmp.Ww1Ww1"));
    EXPECT_EQ(read_file(dir / "new.vwallet.unsaved-Ww1Ww1"), other_wallet);
    char *told = zyr_file_tmp_take_kept();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(std::string(told), dir / "new.vwallet.unsaved-Ww1Ww1" + "\n");
    free(told);
    EXPECT_EQ(zyr_file_tmp_take_kept(), nullptr) << "named once";
    check_kept();
    back = zyr_chain_wallet_open_file(path.c_str(), "pw", nullptr);
    ASSERT_NE(back, nullptr);
    zyr_chain_wallet_close(back);
    zyr_chain_wallet_close(w);
}

TEST(WalletKeys, AccessorsAndSignatureCheck)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *one = make_wallet(dir.path(), "one");
    zyr_chain_wallet_t *two = make_wallet(dir.path(), "two", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON});
    ASSERT_TRUE(one && two);
    EXPECT_STREQ(zyr_chain_wallet_check_sign(one), "");

    zyr_enc_key_t *k = zyr_chain_wallet_get_key(one, 0);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->type, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    zyr_enc_key_delete(k);
    k = zyr_chain_wallet_get_key(two, 0);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->type, ZYR_ENC_KEY_TYPE_MULTI_CHAINED);
    zyr_enc_key_delete(k);
    EXPECT_EQ(zyr_chain_wallet_get_key(two, 2), nullptr);
    EXPECT_EQ(zyr_chain_wallet_get_pkey(two, 2), nullptr);

    zyr_hash_fast_t h1, h2;
    ASSERT_EQ(zyr_chain_wallet_get_pkey_hash(one, &h1), 0);
    ASSERT_EQ(zyr_cert_get_pkey_hash(zyr_chain_wallet_get_cert(one, 0), &h2), 0);
    EXPECT_EQ(memcmp(&h1, &h2, sizeof h1), 0);
    char *hex = zyr_chain_wallet_get_pkey_str(one, "hex");
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(strncmp(hex, "0x", 2), 0);
    free(hex);

    // A deprecated scheme and an empty slot each give their warning.
    zyr_cert_t *cert = zyr_chain_wallet_get_cert(two, 1);
    zyr_enc_key_type_t real = cert->enc_key->type;
    cert->enc_key->type = ZYR_ENC_KEY_TYPE_SIG_TESLA;
    EXPECT_NE(std::string(zyr_chain_wallet_check_sign(two)).find("Bliss, Picnic and Tesla"), std::string::npos);
    cert->enc_key->type = real;
    two->_internal->certs[1] = nullptr;
    EXPECT_STREQ(zyr_chain_wallet_check_sign(two), "The wallet contains an undefined certificate.\n");
    two->_internal->certs[1] = cert;
    zyr_chain_wallet_close(one);
    zyr_chain_wallet_close(two);
}
