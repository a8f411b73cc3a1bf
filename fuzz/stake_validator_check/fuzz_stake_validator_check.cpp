// Feeds arbitrary bytes as the validator-ready reply to the remote validator check. The first
// byte picks the form: odd, the rest is the whole reply; even, the rest is laid (xor) over a
// reply correctly signed by the delegated key, cut short by the first byte / 2 bytes, so the
// signature tests are reached too. The reply sits in a buffer of exactly its size: a read past the given
// length is an ASan report. A result of 1 needs the intact signed reply.
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct fixture {
    std::vector<uint8_t> challenge = std::vector<uint8_t>(ZYR_STAKE_VALIDATOR_CHALLENGE_SIZE);
    std::vector<uint8_t> good;
    zyr_hash_fast_t hash = {};
    fixture()
    {
        zyr_log_level_set(ZYR_LOG_CRITICAL);
        for (size_t i = 0; i < challenge.size(); i++)
            challenge[i] = (uint8_t)(i * 31 + 7);
        static const char c_seed[] = "fuzz-validator";
        zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, c_seed,
                                                      sizeof(c_seed) - 1, 0);
        if (!key || zyr_enc_key_get_pkey_hash(key, &hash))
            abort();
        zyr_sign_t *sign = zyr_sign_create(key, challenge.data(), challenge.size());
        if (!sign)
            abort();
        uint32_t size = (uint32_t)zyr_sign_get_size(sign);
        good.assign(ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE, 0);
        memcpy(good.data(), "4.7-70", 6);
        good[32] = 0xC3;
        memcpy(&good[33], &size, 4);
        good.insert(good.end(), (const uint8_t *)sign, (const uint8_t *)sign + size);
        free(sign);
        zyr_enc_key_delete(key);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fixture f;
    if (!size)
        return 0;
    std::vector<uint8_t> reply;
    if (data[0] & 1) {
        reply.assign(data + 1, data + size);
    } else {
        reply = f.good;
        reply.resize(reply.size() - (data[0] >> 1));
        for (size_t i = 1; i < size && i - 1 < reply.size(); i++)
            reply[i - 1] ^= data[i];
    }
    // Exactly the reply's bytes on the heap.
    uint8_t *exact = (uint8_t *)malloc(reply.size() ? reply.size() : 1);
    if (!exact)
        return 0;
    if (!reply.empty())
        memcpy(exact, reply.data(), reply.size());
    zyr_validator_check_result_t res;
    int ret = zyr_chain_net_srv_stake_validator_reply_check(exact, reply.size(), f.challenge.data(), f.challenge.size(),
                                                             &f.hash, &res);
    if (ret != res.overall || (ret && !res.sign_correct))
        abort();
    if (ret == 1 && reply.size() < f.good.size())
        abort();  // a cut reply never passes
    free(exact);
    return 0;
}
