// Key generation, signing and verification of a 32-byte digest for every Dilithium kind
// and SPHINCS+, with OpenSSL's Ed25519 in the same run as the yardstick; SPHINCS+ also with
// its hashes held to the portable SHA-256 code (the scheme as portable C runs it), and SHA-256
// of 1 KiB on both paths beside OpenSSL's. After the usual table (median, standard deviation
// and coefficient of variation with --benchmark_repetitions) it prints operations per second
// and each time as a multiple of Ed25519's time for the same operation, in CPU time (the
// median when --benchmark_repetitions is given; on a busy machine that steadies the ratios).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYR_BENCH=ON -DZYR_TESTS=OFF -DZYR_APP=OFF
//   cmake --build build-bench --target bench_sign && build-bench/bench/sign/bench_sign
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/sig/sphincsplus/sphincsplus.h"
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Runs signature and hash benchmarks through one reporter that relates them to Ed25519. main
// registers the rows, the library calls the BM_ functions, and RatioReporter keeps one time per
// row name until Finalize prints the second table. Row names have the form "scheme/operation", and
// the part after the slash is what pairs a row with its Ed25519 counterpart. Set-up such as making
// the key to sign with stays outside the timed loops. The choice of SHA-256 code is shared state,
// which PortableScope switches for the length of one benchmark function.
const uint8_t s_digest[32] = {0x5a, 0x11, 0x42, 0x07, 0x99, 0x3c, 0xe0, 0x21, 0x6d, 0x0f, 0xb4,
                              0x88, 0x2e, 0x71, 0xc3, 0x19, 0x04, 0xaa, 0x5e, 0x63, 0xd8, 0x31,
                              0x9b, 0x70, 0x26, 0xfe, 0x47, 0x8c, 0x15, 0xb9, 0x6a, 0x03};

// ---- Ed25519 (OpenSSL) ----

EVP_PKEY *s_ed25519_keygen()
{
    EVP_PKEY *key = nullptr;
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    return key;
}

void BM_ed25519_keygen(benchmark::State &state)
{
    for (auto _ : state)
        EVP_PKEY_free(s_ed25519_keygen());
}

void BM_ed25519_sign(benchmark::State &state)
{
    EVP_PKEY *key = s_ed25519_keygen();
    uint8_t sig[64];
    for (auto _ : state) {
        // A new context per signature puts the set-up cost into the measured time, as for a caller
        // who signs a single message.
        EVP_MD_CTX *md = EVP_MD_CTX_new();
        size_t len = sizeof(sig);
        // The digest type has to be null: Ed25519 hashes the message itself, and OpenSSL refuses a
        // separate digest for it.
        EVP_DigestSignInit(md, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(md, sig, &len, s_digest, sizeof(s_digest));
        EVP_MD_CTX_free(md);
        benchmark::DoNotOptimize(sig);
    }
    EVP_PKEY_free(key);
}

void BM_ed25519_verify(benchmark::State &state)
{
    EVP_PKEY *key = s_ed25519_keygen();
    uint8_t sig[64];
    size_t len = sizeof(sig);
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    EVP_DigestSignInit(md, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(md, sig, &len, s_digest, sizeof(s_digest));
    EVP_MD_CTX_free(md);
    for (auto _ : state) {
        md = EVP_MD_CTX_new();
        EVP_DigestVerifyInit(md, nullptr, nullptr, nullptr, key);
        int ok = EVP_DigestVerify(md, sig, len, s_digest, sizeof(s_digest));
        EVP_MD_CTX_free(md);
        // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and possibly a negative value for
        // other errors, so anything but 1 counts as failure.
        if (ok != 1)
            state.SkipWithError("Ed25519 verification failed");
    }
    EVP_PKEY_free(key);
}

// ---- Dilithium ----

struct DilKeys {
    dilithium_pubkey_t *pk = static_cast<dilithium_pubkey_t *>(calloc(1, sizeof(dilithium_pubkey_t)));
    dilithium_privkey_t *sk = static_cast<dilithium_privkey_t *>(calloc(1, sizeof(dilithium_privkey_t)));
    explicit DilKeys(uint32_t kind) { dilithium_crypto_sign_keypair(pk, sk, kind, nullptr, 0); }
    ~DilKeys() { dilithium_private_and_public_keys_delete(sk, pk); }
};

void BM_dilithium_keygen(benchmark::State &state, uint32_t kind)
{
    // The object lives for one iteration, so allocation and deletion of the pair are part of the
    // measured time.
    for (auto _ : state)
        DilKeys keys(kind);
}

void BM_dilithium_sign(benchmark::State &state, uint32_t kind)
{
    DilKeys keys(kind);
    // Signing time depends on the number of rejected attempts, so vary the digest.
    uint8_t msg[32];
    memcpy(msg, s_digest, 32);
    uint32_t n = 0;
    for (auto _ : state) {
        // The counter replaces the first four bytes and the other 28 keep s_digest. It starts at 0
        // on every call, so runs of equal length sign the same series of messages.
        memcpy(msg, &n, sizeof(n));
        n++;
        dilithium_sig_t sig = {};
        if (dilithium_crypto_sign(&sig, msg, sizeof(msg), keys.sk) != 0)
            state.SkipWithError("Dilithium signing failed");
        // Releases what the signing call attached to sig; without it the loop would gather memory
        // with each signature. The release is timed too.
        dilithium_signature_delete(&sig);
    }
}

void BM_dilithium_verify(benchmark::State &state, uint32_t kind)
{
    DilKeys keys(kind);
    dilithium_sig_t sig = {};
    // One signature is enough here, because verification has no rejection loop whose length
    // depends on the message.
    dilithium_crypto_sign(&sig, s_digest, sizeof(s_digest), keys.sk);
    for (auto _ : state)
        if (dilithium_crypto_sign_open(s_digest, sizeof(s_digest), &sig, keys.pk) != 0)
            state.SkipWithError("Dilithium verification failed");
    dilithium_signature_delete(&sig);
}

// ---- SPHINCS+ ----

void BM_sphincs_keygen(benchmark::State &state)
{
    uint8_t seed[48], pk[32], sk[64];
    memset(seed, 0x33, sizeof(seed));
    for (auto _ : state) {
        // Gives the next iteration another key pair. The byte starts at 0x33, so the first seed
        // begins with 0x34, and it wraps round after 256 iterations, which only repeats earlier
        // seeds.
        seed[0]++;
        sphincsplus_crypto_sign_seed_keypair(pk, sk, seed);
        benchmark::DoNotOptimize(pk);
    }
}

// With `portable` the hashes run on the portable SHA-256 code (a plain unrolled compression,
// as the scheme's portable C reference has it), the stand-in for portable C in the same run.
struct PortableScope {
    explicit PortableScope(bool on) : m_on(on) { sha256_force_portable(on); }
    ~PortableScope() { if (m_on) sha256_force_portable(false); }
    bool m_on;
};

void BM_sphincs_sign(benchmark::State &state, bool portable)
{
    // Declared before the key pair is made, so set-up and timed loop hash on the same code, and
    // destroyed when the function returns. The library may call the function several times to
    // settle the iteration count; each call sets and restores the switch anew.
    PortableScope scope(portable);
    uint8_t seed[48], pk[32], sk[64];
    memset(seed, 0x44, sizeof(seed));
    sphincsplus_crypto_sign_seed_keypair(pk, sk, seed);
    // The signature size is asked from the library, while the seed and key arrays above have fixed
    // sizes. A change of parameter set must keep those arrays large enough.
    std::vector<uint8_t> sig(sphincsplus_crypto_sign_bytes());
    for (auto _ : state) {
        uint64_t len;
        sphincsplus_crypto_sign_signature(sig.data(), &len, s_digest, sizeof(s_digest), sk);
        benchmark::DoNotOptimize(sig.data());
    }
}

void BM_sphincs_verify(benchmark::State &state, bool portable)
{
    PortableScope scope(portable);
    uint8_t seed[48], pk[32], sk[64];
    memset(seed, 0x55, sizeof(seed));
    sphincsplus_crypto_sign_seed_keypair(pk, sk, seed);
    std::vector<uint8_t> sig(sphincsplus_crypto_sign_bytes());
    uint64_t len;
    sphincsplus_crypto_sign_signature(sig.data(), &len, s_digest, sizeof(s_digest), sk);
    for (auto _ : state)
        if (sphincsplus_crypto_sign_verify(sig.data(), len, s_digest, sizeof(s_digest), pk) != 0)
            state.SkipWithError("SPHINCS+ verification failed");
}

// SHA-256 of 1 KiB: the SHA-NI path, the portable path and OpenSSL's.
const std::vector<uint8_t> s_kib(1024, 0xa5);

void BM_sha256_kib(benchmark::State &state, bool portable)
{
    PortableScope scope(portable);
    uint8_t out[32];
    for (auto _ : state) {
        sha256(out, s_kib.data(), s_kib.size());
        benchmark::DoNotOptimize(out);
    }
    // Lets the library print a throughput beside the time: 1000 iterations of 1024 bytes count as
    // 1,024,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s_kib.size()));
}

void BM_sha256_kib_openssl(benchmark::State &state)
{
    uint8_t out[32];
    unsigned len = 0;
    for (auto _ : state) {
        EVP_Digest(s_kib.data(), s_kib.size(), out, &len, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s_kib.size()));
}

// Collects the mean real time per benchmark and prints the comparison after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions opts) : ConsoleReporter(opts) {}

    // The library calls this with finished runs, first the single repetitions and then their
    // aggregates. The base class prints the usual table, and the loop keeps the one figure per
    // name that Finalize needs. Failed runs are left out, so they get no line in the second table.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred || r.iterations == 0)
                continue;
            // With --benchmark_repetitions the median stands for the benchmark.
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median)
                continue;
            std::string name = r.run_name.str();
            // m_ns is a map sorted by name, so m_order records the first appearance to print the
            // rows in the order they ran.
            if (!m_ns.count(name))
                m_order.push_back(name);
            // A later repetition replaces an earlier one until a median arrives, and from then on
            // only another median may. With repetitions of 50, 60 and 90 ns the entry ends as 60,
            // not as the last value 90.
            if (median || !m_ns.count(name) || !m_from_median[name])
                m_ns[name] = r.GetAdjustedCPUTime() * s_to_ns(r.time_unit);
            m_from_median[name] = m_from_median[name] || median;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printf("\n(CPU time: on a shared machine the wall time also counts the waits for a core)\n");
        printf("%-26s %14s %12s %16s\n", "operation", "ops/s", "us/op", "x Ed25519 time");
        for (const std::string &name : m_order) {
            double ns = m_ns[name];
            // "SPHINCS+ portable/sign" gives "sign" and is compared with "Ed25519/sign". For a
            // name without a slash, find returns npos, npos + 1 is 0, and the whole name stays.
            std::string op = name.substr(name.find('/') + 1);
            // Looked up only now, when all rows are in, so it does not matter whether Ed25519 ran
            // before or after the others. If it was filtered out, or has no such operation, as
            // with "1KiB", the column shows "-".
            auto ref = m_ns.find("Ed25519/" + op);
            char ratio[32] = "-";
            if (ref != m_ns.end() && ref->second > 0)
                snprintf(ratio, sizeof(ratio), "%.2f", ns / ref->second);
            // For 50000 ns this prints 20000.0 operations per second and 50.00 us; against an
            // Ed25519 time of 25000 ns the ratio is 2.00.
            printf("%-26s %14.1f %12.2f %16s\n", name.c_str(), 1e9 / ns, ns / 1e3, ratio);
        }
    }

private:
    static double s_to_ns(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        default: return 1e9;
        }
    }
    std::vector<std::string> m_order;
    std::map<std::string, double> m_ns;
    std::map<std::string, bool> m_from_median;
};

void s_register()
{
    benchmark::RegisterBenchmark("Ed25519/keygen", BM_ed25519_keygen);
    benchmark::RegisterBenchmark("Ed25519/sign", BM_ed25519_sign);
    benchmark::RegisterBenchmark("Ed25519/verify", BM_ed25519_verify);
    for (int kind = 0; kind <= 3; kind++) {
        std::string n = "Dilithium" + std::to_string(kind);
        // The lambdas run long after this loop has ended, so they capture the kind by value.
        uint32_t k = uint32_t(kind);
        benchmark::RegisterBenchmark((n + "/keygen").c_str(), [k](benchmark::State &s) { BM_dilithium_keygen(s, k); });
        benchmark::RegisterBenchmark((n + "/sign").c_str(), [k](benchmark::State &s) { BM_dilithium_sign(s, k); });
        benchmark::RegisterBenchmark((n + "/verify").c_str(), [k](benchmark::State &s) { BM_dilithium_verify(s, k); });
    }
    benchmark::RegisterBenchmark("SPHINCS+/keygen", BM_sphincs_keygen)->Unit(benchmark::kMillisecond);
    for (bool portable : {false, true}) {
        std::string n = portable ? "SPHINCS+ portable" : "SPHINCS+";
        benchmark::RegisterBenchmark((n + "/sign").c_str(), [portable](benchmark::State &s) { BM_sphincs_sign(s, portable); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/verify").c_str(), [portable](benchmark::State &s) { BM_sphincs_verify(s, portable); })
            ->Unit(benchmark::kMillisecond);
    }
    // The false flag merely leaves the portable code unforced. What then runs depends on the
    // processor, so the label is chosen by asking for SHA-NI here.
    benchmark::RegisterBenchmark(sha256_has_shani() ? "SHA-256 SHA-NI/1KiB" : "SHA-256 (no SHA-NI here)/1KiB",
                                 [](benchmark::State &s) { BM_sha256_kib(s, false); });
    benchmark::RegisterBenchmark("SHA-256 portable/1KiB", [](benchmark::State &s) { BM_sha256_kib(s, true); });
    benchmark::RegisterBenchmark("SHA-256 OpenSSL/1KiB", BM_sha256_kib_openssl);
}

} // namespace

int main(int argc, char **argv)
{
    s_register();
    // Takes the library's own flags out of argv; whatever is left over is unknown and ends the
    // program below.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Colour codes are written only to a terminal, so output sent to a file stays plain text.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
