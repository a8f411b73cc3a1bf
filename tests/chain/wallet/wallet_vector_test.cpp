// A password wallet written by this project, read by the independent reader in
// tests/vectors/wallet/read_wallet.py (its own Magma, OFB and CRC-32C); the project
// must find in the file what that reader found.
#include "tests/support/zyr_test_paths.h"
#include "wallet_test_support.h"

#include "sdk/core/zyr_sha3.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace wallet_test;

namespace {

const std::string kDir = zyr_test::vectors_dir() + "/wallet/";
constexpr char kPassword[] = "vector password";

std::string sha3_hex(const bytes &data)
{
    zyr_hash_fast_t h;
    EXPECT_TRUE(zyr_hash_fast(data.data(), data.size(), &h));
    std::string out;
    char buf[3];
    for (size_t i = 0; i < sizeof h; i++) {
        snprintf(buf, sizeof buf, "%02x", ((const uint8_t *)&h)[i]);
        out += buf;
    }
    return out;
}

} // namespace

// Writes the file the reader's output was made from (run by hand, see the script).
TEST(WalletVector, WriteFileForReader)
{
    const char *out = getenv("ZYR_WALLET_VECTOR_OUT");
    if (!out)
        GTEST_SKIP() << "set ZYR_WALLET_VECTOR_OUT to write the vector file";
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w =
        make_wallet(dir.path(), "vector", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON}, kPassword);
    ASSERT_NE(w, nullptr);
    write_file(out, read_file(zyr_chain_wallet_get_file_path(w)));
    zyr_chain_wallet_close(w);
}

TEST(WalletVector, ProjectReadsWhatTheReaderFound)
{
    QuietLog quiet;
    std::string file = kDir + "wallet_v2.vwallet";
    std::ifstream txt(kDir + "wallet_v2.reader.txt");
    ASSERT_TRUE(txt.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(txt, line);)
        lines.push_back(line);

    unsigned err = 0;
    zyr_chain_wallet_t *w = zyr_chain_wallet_open_file(file.c_str(), kPassword, &err);
    ASSERT_NE(w, nullptr) << "error " << err;
    size_t n = zyr_chain_wallet_get_certs_number(w);
    std::vector<std::string> mine = {"name " + std::string(w->name), "version 2", "records " + std::to_string(n)};
    for (size_t i = 0; i < n; i++) {
        bytes image = cert_image(w, i);
        mine.push_back("image " + std::to_string(i) + " size " + std::to_string(image.size()) + " sha3 " +
                       sha3_hex(image));
    }
    // The stored checksum is the last four bytes; the reader's own must equal it.
    bytes raw = read_file(file);
    char crc[64];
    uint32_t stored = (uint32_t)le(raw, raw.size() - 4, 4);
    snprintf(crc, sizeof crc, "crc computed %08x stored %08x", stored, stored);
    mine.push_back(crc);
    EXPECT_EQ(mine, lines);
    EXPECT_EQ(n, 2u);
    zyr_chain_wallet_close(w);

    EXPECT_EQ(zyr_chain_wallet_open_file(file.c_str(), "vector passworD", &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_CHECKSUM);
}
