// Feeds arbitrary bytes to the wallet-file reader. The first byte picks the
// password: none, the one of the corpus's password wallet, or another one. The
// rest is the file, kept in an in-memory file so that no disk is touched.
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {
int s_fd = -1;
std::string s_path;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    s_fd = memfd_create("wallet", 0);
    if (s_fd < 0)
        abort();
    s_path = "/proc/self/fd/" + std::to_string(s_fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *passwords[] = {nullptr, "vector password", "x"};
    const char *password = passwords[data[0] % 3];
    if (ftruncate(s_fd, 0) != 0 || pwrite(s_fd, data + 1, size - 1, 0) != (ssize_t)(size - 1))
        abort();
    unsigned err = 0;
    zyr_chain_wallet_t *w = zyr_chain_wallet_open_file(s_path.c_str(), password, &err);
    if (w) {
        if (err)
            abort();
        zyr_chain_wallet_check_sign(w);
        for (size_t i = 0; i < zyr_chain_wallet_get_certs_number(w); i++)
            if (zyr_enc_key_t *key = zyr_chain_wallet_get_key(w, (uint32_t)i))
                zyr_enc_key_delete(key);
        zyr_chain_wallet_close(w);
    } else if (!err) {
        abort();
    }
    return 0;
}
