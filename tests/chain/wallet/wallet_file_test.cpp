// The ".vwallet" file: exact bytes of both versions, reading and its errors, and
// saving that never loses the previous wallet.
#include "wallet_test_support.h"

#include "chain/wallet/zyr_chain_wallet_internal.h"

#include "sdk/core/zyr_crc.h"
#include "sdk/crypto/zyr_enc_key.h"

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
         ZYR_CHAIN_WALLET_ERR_NO_CERTS},
        {"record body cut", bytes(plain.begin(), plain.end() - 1), nullptr, ZYR_CHAIN_WALLET_ERR_NO_CERTS},
        {"record larger than the buffer", plain, nullptr, ZYR_CHAIN_WALLET_ERR_READ},
        {"checksum record missing", bytes(locked.begin(), locked.end() - 12), "pw", ZYR_CHAIN_WALLET_ERR_CHECKSUM},
        {"checksum record short", locked, "pw", ZYR_CHAIN_WALLET_ERR_CHECKSUM},
        {"enciphered byte flipped", locked, "pw", ZYR_CHAIN_WALLET_ERR_CHECKSUM},
    };
    cases[2].data[0] ^= 1;
    put_le(cases[3].data, 8, 3, 4);
    put_le(cases[4].data, 8, 0, 4);
    put_le(cases[5].data, 21, 65, 2);
    put_le(cases[10].data, first_rec + 4, ZYR_CHAIN_WALLET_RECORD_MAX + 1, 4);
    put_le(cases[12].data, cases[12].data.size() - 8, 3, 4);
    cases[13].data[first_rec + 8 + 100] ^= 0x40;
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

    // A version-1 file whose last record is cut keeps the records before it.
    zyr_chain_wallet_t *two = make_wallet(dir.path(), "two", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_DILITHIUM});
    ASSERT_NE(two, nullptr);
    bytes cut = read_file(dir / "two.vwallet");
    cut.resize(cut.size() - 10);
    write_file(dir / "case.vwallet", cut);
    zyr_chain_wallet_t *got = zyr_chain_wallet_open_file((dir / "case.vwallet").c_str(), nullptr, &err);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(zyr_chain_wallet_get_certs_number(got), 1u);
    zyr_chain_wallet_close(got);
    zyr_chain_wallet_close(two);
    zyr_chain_wallet_close(w);
    zyr_chain_wallet_close(w2);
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
    write_file(sub + "/mine.vwallet.tmp.AbC123", {1, 2, 3});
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
    }
    // The next save clears what the killed saves left behind.
    ASSERT_EQ(zyr_chain_wallet_save(a, nullptr), 0);
    EXPECT_EQ(leftovers(dir.path(), "flip.vwallet"), std::vector<std::string>{});
    zyr_chain_wallet_close(a);
    zyr_chain_wallet_close(b);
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
