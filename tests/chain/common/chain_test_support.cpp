/*
 * Diverts log output into one process-wide list while a LogCapture lives, and builds repeatable
 * hashes, keys and addresses for the chain tests. The constructor saves the previous callback and
 * level, then empties the list; the destructor puts both back but leaves the lines. Captures that
 * overlap therefore share one list, and a later one clears what an earlier one gathered.
 */
#include "chain_test_support.h"

#include "sdk/core/zyr_sha3.h"

namespace chain_test {

namespace {
int s_capture(zyr_log_level, const char *line, size_t len)
{
    LogCapture::lines().emplace_back(line, len);
    return 0;
}
} // namespace

bytes_t sha3(const void *p, size_t n)
{
    uint8_t h[32];
    SHA3_256(h, (const uint8_t *)p, n);
    return bytes_of(h, 32);
}

std::vector<std::string> &LogCapture::lines()
{
    static std::vector<std::string> s_lines;
    return s_lines;
}

LogCapture::LogCapture() : prev_(zyr_log_set_print_callback(s_capture)), level_(zyr_log_level_get())
{
    lines().clear();
    zyr_log_level_set(ZYR_LOG_DEBUG);
}

LogCapture::~LogCapture()
{
    zyr_log_set_print_callback(prev_);
    zyr_log_level_set(level_);
}

bool LogCapture::has(const std::string &fragment) const
{
    for (const auto &l : lines())
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

zyr_enc_key_t *dilithium_key(uint8_t seed_byte)
{
    uint8_t seed[32];
    // The bytes count up from seed_byte and wrap at 256: 1 gives 1 to 32.
    for (size_t i = 0; i < sizeof(seed); i++)
        seed[i] = (uint8_t)(seed_byte + i);
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, sizeof(seed), 0);
}

zyr_chain_addr_t test_addr(uint8_t seed)
{
    zyr_chain_addr_t a;
    zyr_hash_fast_t h = seq_hash(seed);
    zyr_chain_addr_fill(&a, ZYR_SIGN_TYPE_DILITHIUM, &h, 0x0404202200000000ull);
    return a;
}

} // namespace chain_test
