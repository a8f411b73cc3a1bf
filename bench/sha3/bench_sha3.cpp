// SHA3-256, SHAKE128 and SHAKE256 of this SDK against OpenSSL's EVP digests, in one run.
// Each round times both sides back to back on the same input (the order alternating from
// round to round), so a load spike on the shared machine hits both; times are the thread's CPU
// time, which leaves out the time the thread waits for a core. The figures are medians over the
// rounds, and the ratio is the median of the per-round ratios with its quartiles.
#include <openssl/evp.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdk/core/zyr_keccak_f1600.h"
#include "sdk/core/zyr_sha3.h"

namespace {

enum class Kind {
    Sha3_256,
    Shake128,
    Shake256
};

struct Case {
    Kind kind;
    const char *name;
    const char *evp_name;
    size_t out_len;
};

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[(size_t)(q * (double)(v.size() - 1) + 0.5)];
}

void ours(const Case &c, const unsigned char *in, size_t len, unsigned char *out)
{
    switch (c.kind) {
    case Kind::Sha3_256: SHA3_256(out, in, len); break;
    case Kind::Shake128: SHAKE128(out, c.out_len, in, len); break;
    case Kind::Shake256: SHAKE256(out, c.out_len, in, len); break;
    }
}

void openssl(const Case &c, EVP_MD_CTX *ctx, const EVP_MD *md, const unsigned char *in, size_t len, unsigned char *out)
{
    EVP_DigestInit_ex(ctx, md, nullptr);
    EVP_DigestUpdate(ctx, in, len);
    if (c.kind == Kind::Sha3_256) {
        unsigned n = 0;
        EVP_DigestFinal_ex(ctx, out, &n);
    } else {
        EVP_DigestFinalXOF(ctx, out, c.out_len);
    }
}

double cpu_seconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

template <class F>
double time_reps(int reps, F &&f)
{
    const double t0 = cpu_seconds();
    for (int i = 0; i < reps; i++)
        f();
    return cpu_seconds() - t0;
}

}  // namespace

int main(int argc, char **argv)
{
    int rounds = 41;
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--rounds"))
            rounds = std::max(1, atoi(argv[++i]));

    const Case cases[] = {{Kind::Sha3_256, "SHA3-256", "SHA3-256", 32},
                          {Kind::Shake128, "SHAKE128", "SHAKE128", 32},
                          {Kind::Shake256, "SHAKE256", "SHAKE256", 64}};
    const size_t sizes[] = {64, 1024, 16 << 10, 1 << 20};
    std::vector<unsigned char> input(1 << 20);
    for (size_t i = 0; i < input.size(); i++)
        input[i] = (unsigned char)(i * 131 + 7);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();

    printf("%d interleaved rounds, thread CPU time; MiB/s are medians, the ratio is the median of per-round ratios "
           "[quartiles]\n",
           rounds);
    printf("%-9s %9s %12s %12s %20s\n", "function", "input", "this MiB/s", "OpenSSL", "this / OpenSSL");
    for (const Case &c : cases) {
        EVP_MD *md = EVP_MD_fetch(nullptr, c.evp_name, nullptr);
        if (!md) {
            fprintf(stderr, "OpenSSL has no %s\n", c.evp_name);
            return 1;
        }
        for (size_t len : sizes) {
            unsigned char a[64], b[64];
            ours(c, input.data(), len, a);
            openssl(c, ctx, md, input.data(), len, b);
            if (memcmp(a, b, c.out_len) != 0) {
                fprintf(stderr, "%s of %zu bytes differs from OpenSSL\n", c.name, len);
                return 1;
            }
            const int reps = (int)std::max<size_t>(1, (512u << 10) / len);  // about 512 KiB hashed per timing
            std::vector<double> t_ours, t_ossl, ratio;
            for (int r = 0; r < rounds; r++) {
                double to, ts;
                auto run_ours = [&] { ours(c, input.data(), len, a); };
                auto run_ossl = [&] { openssl(c, ctx, md, input.data(), len, b); };
                if (r % 2) {
                    ts = time_reps(reps, run_ossl);
                    to = time_reps(reps, run_ours);
                } else {
                    to = time_reps(reps, run_ours);
                    ts = time_reps(reps, run_ossl);
                }
                t_ours.push_back(to);
                t_ossl.push_back(ts);
                ratio.push_back(ts / to);
            }
            const double mib = (double)len * reps / (1 << 20);
            char label[32];
            if (len >= (1 << 20))
                snprintf(label, sizeof label, "%zu MiB", len >> 20);
            else if (len >= 1024)
                snprintf(label, sizeof label, "%zu KiB", len >> 10);
            else
                snprintf(label, sizeof label, "%zu B", len);
            printf("%-9s %9s %12.0f %12.0f %8.2fx [%.2f-%.2f]\n", c.name, label, mib / quantile(t_ours, 0.5),
                   mib / quantile(t_ossl, 0.5), quantile(ratio, 0.5), quantile(ratio, 0.25), quantile(ratio, 0.75));
        }
        EVP_MD_free(md);
    }
    EVP_MD_CTX_free(ctx);

    uint64_t st[25] = {0};
    const int n = 200000;
    const double s = time_reps(n, [&] { KeccakF1600_StatePermute(st); });
    printf("Keccak-f[1600]: %.0f ns per permutation (%llx)\n", s * 1e9 / n, (unsigned long long)st[0]);
    return 0;
}
