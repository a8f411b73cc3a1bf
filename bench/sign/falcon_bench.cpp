// Falcon-512 and Falcon-1024: key generation, signing (compressed format) and
// verification of a 32-byte digest, registered into the signature benchmark
// program (sign_bench.cpp prints the ratios to Ed25519).
#include "sdk/crypto/sig/falcon/falcon.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Times the three Falcon operations at two sizes over one fixed digest. The lambda behind
// s_falcon_registered runs during static initialisation, so the rows are registered before main
// starts, and the benchmark library later calls the BM_ functions with the logn captured there.
// Signing and verification first build a FalconBenchKeys outside the timed loop and share its
// scratch buffer; key generation brings its own buffers.
const uint8_t s_falcon_digest[32] = {0x5a, 0x11, 0x42, 0x07, 0x99, 0x3c, 0xe0, 0x21, 0x6d, 0x0f, 0xb4,
                                     0x88, 0x2e, 0x71, 0xc3, 0x19, 0x04, 0xaa, 0x5e, 0x63, 0xd8, 0x31,
                                     0x9b, 0x70, 0x26, 0xfe, 0x47, 0x8c, 0x15, 0xb9, 0x6a, 0x03};

// A key pair with its scratch space, sized from logn by Falcon's macros. tmp has the size for
// falcon_sign_dyn, which is more than key generation or verification needs, so one buffer serves
// all three calls.
struct FalconBenchKeys {
    std::vector<uint8_t> sk, pk, tmp;
    explicit FalconBenchKeys(unsigned logn)
        : sk(FALCON_PRIVKEY_SIZE(logn)), pk(FALCON_PUBKEY_SIZE(logn)), tmp(FALCON_TMPSIZE_SIGNDYN(logn))
    {
        falcon_shake256_ctx rng;
        shake256_init_prng_from_system(&rng);
        falcon_keygen_make(&rng, logn, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(), tmp.size());
    }
};

void BM_falcon_keygen(benchmark::State &state, unsigned logn)
{
    std::vector<uint8_t> sk(FALCON_PRIVKEY_SIZE(logn)), pk(FALCON_PUBKEY_SIZE(logn)), tmp(FALCON_TMPSIZE_KEYGEN(logn));
    // Counting up from 1 gives each run the same series of key pairs. Key generation discards
    // unsuitable candidates, so its time differs from seed to seed.
    uint64_t seed = 1;
    for (auto _ : state) {
        falcon_shake256_ctx rng;
        shake256_init_prng_from_seed(&rng, &seed, sizeof seed);
        seed++;
        if (falcon_keygen_make(&rng, logn, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(), tmp.size()) != 0)
            state.SkipWithError("Falcon key generation failed");
    }
}

void BM_falcon_sign(benchmark::State &state, unsigned logn)
{
    FalconBenchKeys keys(logn);
    falcon_shake256_ctx rng;
    shake256_init_prng_from_system(&rng);
    std::vector<uint8_t> sig(FALCON_SIG_COMPRESSED_MAXSIZE(logn));
    for (auto _ : state) {
        // Goes in as the buffer's capacity and comes back as the signature's length. Compressed
        // signatures vary in length, so without this reset a short one would reduce the room
        // offered to the next.
        size_t len = sig.size();
        if (falcon_sign_dyn(&rng, sig.data(), &len, FALCON_SIG_COMPRESSED, keys.sk.data(), keys.sk.size(),
                            s_falcon_digest, sizeof s_falcon_digest, keys.tmp.data(), keys.tmp.size())
            != 0)
            state.SkipWithError("Falcon signing failed");
        benchmark::DoNotOptimize(sig.data());
    }
}

void BM_falcon_verify(benchmark::State &state, unsigned logn)
{
    FalconBenchKeys keys(logn);
    falcon_shake256_ctx rng;
    shake256_init_prng_from_system(&rng);
    std::vector<uint8_t> sig(FALCON_SIG_COMPRESSED_MAXSIZE(logn));
    size_t len = sig.size();
    falcon_sign_dyn(&rng, sig.data(), &len, FALCON_SIG_COMPRESSED, keys.sk.data(), keys.sk.size(), s_falcon_digest,
                    sizeof s_falcon_digest, keys.tmp.data(), keys.tmp.size());
    for (auto _ : state)
        if (falcon_verify(sig.data(), len, FALCON_SIG_COMPRESSED, keys.pk.data(), keys.pk.size(), s_falcon_digest,
                          sizeof s_falcon_digest, keys.tmp.data(), keys.tmp.size())
            != 0)
            state.SkipWithError("Falcon verification failed");
}

// Exists for the side effect of its initialiser. Nothing refers to it, so the object file has to
// be linked directly: from a static library the linker would leave it out. logn is the base-2
// logarithm of the degree: 2^9 = 512, 2^10 = 1024.
const int s_falcon_registered = [] {
    for (unsigned logn : {9u, 10u}) {
        std::string n = logn == 9 ? "Falcon512" : "Falcon1024";
        benchmark::RegisterBenchmark((n + "/keygen").c_str(), [logn](benchmark::State &s) { BM_falcon_keygen(s, logn); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((n + "/sign").c_str(), [logn](benchmark::State &s) { BM_falcon_sign(s, logn); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((n + "/verify").c_str(), [logn](benchmark::State &s) { BM_falcon_verify(s, logn); })
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

}  // namespace
