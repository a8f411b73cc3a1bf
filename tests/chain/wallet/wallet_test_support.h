// Shared helpers of the wallet tests: a temporary folder, file bytes, little-endian
// fields and a quiet log.
#pragma once

#include <gtest/gtest.h>

#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/temp_dir_b.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wallet_test {

using bytes = std::vector<uint8_t>;

using TempDir = TempDirB;

inline bytes read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(f), {});
}

inline void write_file(const std::string &path, const bytes &data)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char *)data.data(), (std::streamsize)data.size());
}

inline uint64_t le(const bytes &b, size_t off, unsigned n)
{
    uint64_t v = 0;
    for (unsigned i = 0; i < n; i++)
        v |= (uint64_t)b.at(off + i) << (8 * i);
    return v;
}

inline void put_le(bytes &b, size_t off, uint64_t v, unsigned n)
{
    for (unsigned i = 0; i < n; i++)
        b.at(off + i) = (uint8_t)(v >> (8 * i));
}

// Keeps the log quiet for the lifetime of the object (expected failures log errors).
class QuietLog {
public:
    QuietLog() : m_level(zyr_log_level_get()) { zyr_log_level_set(ZYR_LOG_CRITICAL + 1); }
    ~QuietLog() { zyr_log_level_set(m_level); }

private:
    zyr_log_level m_level;
};

constexpr char kSeed[] = "wallet test seed, thirty-two byt";

// A new wallet of the given signature types in folder, saved with password (may be NULL).
inline zyr_chain_wallet_t *make_wallet(const std::string &folder, const char *name,
                                       std::vector<zyr_sign_type_t> types = {ZYR_SIGN_TYPE_DILITHIUM},
                                       const char *password = nullptr)
{
    return zyr_chain_wallet_create_with_seed_multi(name, folder.c_str(), types.data(), types.size(), kSeed,
                                                   sizeof kSeed - 1, password);
}

// The ".vcert" image of slot i, as the wallet writes it.
inline bytes cert_image(const zyr_chain_wallet_t *wallet, size_t i)
{
    uint32_t n = 0;
    uint8_t *img = zyr_cert_mem_save(zyr_chain_wallet_get_cert(wallet, i), &n);
    bytes out(img, img + n);
    free(img);
    return out;
}

// Serialised public key of slot i (compares keys across objects).
inline bytes pub_key(const zyr_chain_wallet_t *wallet, size_t i)
{
    size_t n = 0;
    uint8_t *p = zyr_enc_key_serialize_pub_key(zyr_chain_wallet_get_cert(wallet, i)->enc_key, &n);
    bytes out(p, p + n);
    free(p);
    return out;
}

} // namespace wallet_test
