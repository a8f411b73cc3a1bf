// Throughput of SHA3-256 on large and small inputs, and of the bare permutation.
#include <chrono>
#include <cstdio>
#include <vector>

#include "sdk/core/zyr_keccak_f1600.h"
#include "sdk/core/zyr_sha3.h"

int main()
{
    using clk = std::chrono::steady_clock;
    std::vector<unsigned char> big(64 << 20, 0x5A);
    unsigned char out[32];
    auto t0 = clk::now();
    SHA3_256(out, big.data(), big.size());
    double s = std::chrono::duration<double>(clk::now() - t0).count();
    printf("SHA3-256 64 MiB: %.1f MiB/s\n", 64 / s);

    const int n = 1000000;
    unsigned char small[64] = {1};
    t0 = clk::now();
    for (int i = 0; i < n; i++) {
        SHA3_256(out, small, sizeof(small));
        small[0] = out[0];
    }
    s = std::chrono::duration<double>(clk::now() - t0).count();
    printf("SHA3-256 of 64 bytes: %.0f ns per hash\n", s * 1e9 / n);

    uint64_t st[25] = {0};
    t0 = clk::now();
    for (int i = 0; i < n; i++)
        KeccakF1600_StatePermute(st);
    s = std::chrono::duration<double>(clk::now() - t0).count();
    printf("Keccak-f[1600]: %.0f ns per permutation (%llx)\n", s * 1e9 / n, (unsigned long long)st[0]);
    return 0;
}
