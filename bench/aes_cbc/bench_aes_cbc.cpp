// AES-256-CBC of 1 MiB: the IAES key type (its own padding, the IV fixed per key) against
// OpenSSL's EVP aes-256-cbc (what `openssl speed -evp aes-256-cbc` runs), in one run. Each
// round times every side back to back on the same buffer, the order turning from round to
// round, so a load spike on the shared machine hits all of them; times are the thread's CPU
// time. Printed: the median MB/s of each side with its quartiles, and the median of the
// per-round ratios to OpenSSL with its quartiles. The first rows run the best kernel this
// processor has (chosen at run time, named in the row); the rows after them hold the key type
// to each kernel below it, down to the portable code.
#include "sdk/crypto/cipher/zyr_aes.h"
#include "sdk/crypto/zyr_enc_aes.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <openssl/evp.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

double cpu_seconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1) + 0.5)];
}

struct Side {
    std::string name;
    std::function<void()> run;
    std::vector<double> mbs;
};

} // namespace

int main(int argc, char **argv)
{
    int rounds = 15;
    size_t size = 1 << 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--rounds"))
            rounds = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--bytes"))
            size = size_t(strtoull(argv[i + 1], nullptr, 10));
    }
    if (rounds < 1 || size < 16) {
        fprintf(stderr, "usage: bench_aes_cbc [--rounds N] [--bytes N]\n");
        return 2;
    }
    std::vector<uint8_t> pt(size), seed(32), kex(32);
    for (size_t i = 0; i < size; i++)
        pt[i] = uint8_t(i * 131 + (i >> 9));
    for (int i = 0; i < 32; i++) {
        seed[size_t(i)] = uint8_t(i * 7 + 1);
        kex[size_t(i)] = uint8_t(200 - i);
    }
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_IAES, kex.data(), kex.size(), seed.data(),
                                                  seed.size(), 32);
    if (!key) {
        fprintf(stderr, "no IAES key\n");
        return 1;
    }
    std::vector<uint8_t> ct(size + 16), back(size + 16), evp_out(size + 32);
    size_t ct_len = 0;
    EVP_CIPHER_CTX *evp = EVP_CIPHER_CTX_new();
    const uint8_t *evp_key = static_cast<const uint8_t *>(key->private_key);
    const uint8_t *evp_iv = static_cast<const uint8_t *>(key->inheritor);

    std::vector<Side> sides;
    // The best kernel this processor runs (chosen at run time), then each one below it.
    std::vector<zyr_aes::AesKernel> kernels;
    for (auto k : {zyr_aes::AesKernel::vaes512, zyr_aes::AesKernel::ni, zyr_aes::AesKernel::portable})
        if (uint8_t(k) <= uint8_t(zyr_aes::aes_best_kernel()))
            kernels.push_back(k);
    for (auto kernel : kernels) {
        const std::string how = zyr_aes::aes_kernel_name(kernel);
        sides.push_back({"IAES encrypt (" + how + ")", [&, kernel] {
                             zyr_aes::aes_force_kernel(kernel);
                             ct_len = zyr_enc_iaes256_cbc_encrypt_fast(key, pt.data(), size, ct.data(), ct.size());
                             zyr_aes::aes_force_portable(false);
                         }, {}});
        sides.push_back({"IAES decrypt (" + how + ")", [&, kernel] {
                             zyr_aes::aes_force_kernel(kernel);
                             zyr_enc_iaes256_cbc_decrypt_fast(key, ct.data(), ct_len, back.data(), back.size());
                             zyr_aes::aes_force_portable(false);
                         }, {}});
    }
    sides.push_back({"OpenSSL EVP encrypt", [&] {
                         int n = 0, f = 0;
                         EVP_EncryptInit_ex(evp, EVP_aes_256_cbc(), nullptr, evp_key, evp_iv);
                         EVP_CIPHER_CTX_set_padding(evp, 0);
                         EVP_EncryptUpdate(evp, evp_out.data(), &n, pt.data(), int(size - size % 16));
                         EVP_EncryptFinal_ex(evp, evp_out.data() + n, &f);
                     }, {}});
    sides.push_back({"OpenSSL EVP decrypt", [&] {
                         int n = 0, f = 0;
                         EVP_DecryptInit_ex(evp, EVP_aes_256_cbc(), nullptr, evp_key, evp_iv);
                         EVP_CIPHER_CTX_set_padding(evp, 0);
                         EVP_DecryptUpdate(evp, back.data(), &n, ct.data(), int(size - size % 16));
                         EVP_DecryptFinal_ex(evp, back.data() + n, &f);
                     }, {}});
    const size_t n_sides = sides.size();
    const size_t enc_ref = n_sides - 2, dec_ref = n_sides - 1;
    std::vector<std::vector<double>> ratios(n_sides);
    for (int r = 0; r < rounds; r++) {
        std::vector<double> secs(n_sides);
        for (size_t j = 0; j < n_sides; j++) {
            size_t i = (r % 2) ? n_sides - 1 - j : j;
            // A slow side gets one pass a round; the fast ones enough passes to be measurable.
            int reps = 1;
            double t0 = cpu_seconds(), t;
            for (;;) {
                for (int k = 0; k < reps; k++)
                    sides[i].run();
                t = cpu_seconds() - t0;
                if (t > 0.02 || reps >= 64)
                    break;
                reps *= 2;
                t0 = cpu_seconds();
            }
            secs[i] = t / reps;
            sides[i].mbs.push_back(double(size) / secs[i] / 1e6);
        }
        for (size_t i = 0; i < n_sides; i++) {
            bool is_enc = sides[i].name.find("encrypt") != std::string::npos;
            ratios[i].push_back(secs[is_enc ? enc_ref : dec_ref] / secs[i]);
        }
    }
    // The key type's ciphertext is OpenSSL's with the key type's last block added.
    zyr_enc_iaes256_cbc_encrypt_fast(key, pt.data(), size, ct.data(), ct.size());
    sides[enc_ref].run();
    bool same = memcmp(ct.data(), evp_out.data(), size - size % 16) == 0;
    // And every kernel decrypts it back to the plaintext.
    for (auto kernel : kernels) {
        zyr_aes::aes_force_kernel(kernel);
        std::fill(back.begin(), back.end(), uint8_t(0));
        same = same && zyr_enc_iaes256_cbc_decrypt_fast(key, ct.data(), ct_len, back.data(), back.size()) == size &&
               memcmp(back.data(), pt.data(), size) == 0;
        zyr_aes::aes_force_portable(false);
    }
    printf("AES-256-CBC, %zu bytes, %d rounds (thread CPU time; medians [quartiles])\n", size, rounds);
    printf("%-30s %24s %26s\n", "side", "MB/s", "x OpenSSL");
    for (size_t i = 0; i < n_sides; i++)
        printf("%-30s %8.0f [%6.0f, %6.0f] %10.3f [%5.3f, %5.3f]\n", sides[i].name.c_str(),
               quantile(sides[i].mbs, 0.5), quantile(sides[i].mbs, 0.25), quantile(sides[i].mbs, 0.75),
               quantile(ratios[i], 0.5), quantile(ratios[i], 0.25), quantile(ratios[i], 0.75));
    printf("kernel chosen at run time: %s\n", zyr_aes::aes_kernel_name(zyr_aes::aes_best_kernel()));
    printf("ciphertext equals OpenSSL's, every kernel decrypts it back: %s\n", same ? "yes" : "NO");
    EVP_CIPHER_CTX_free(evp);
    zyr_enc_key_delete(key);
    return same ? 0 : 1;
}
