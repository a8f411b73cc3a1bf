// Feeds arbitrary input to the foundation's text and record readers: amounts
// (integer and coin forms), rounding, 64-bit ids, time texts, TSD walks and
// the configuration parser. The first byte picks the reader.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/core/zyr_tsd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1); // keep the run quiet
    uint8_t which = data[0] % 6;
    std::string text((const char *)data + 1, size - 1);
    const char *t = text.c_str(); // stops at an embedded zero, like a C caller
    switch (which) {
    case 0: {
        uint256_t v = zyr_uint256_scan_uninteger(t);
        const char *coins = nullptr;
        std::string back = zyr_uint256_to_char(v, &coins);
        if (!(v.hi == 0 && v.lo == 0) && back != t) {
            // A non-zero result must print back to the digits it came from (exponent
            // and leading-zero forms aside).
            bool plain = text.find_first_not_of("0123456789") == std::string::npos && t[0] != '0';
            if (plain)
                abort();
        }
        uint256_t again = zyr_uint256_scan_decimal(coins);
        if (again.hi != v.hi || again.lo != v.lo)
            abort();
        break;
    }
    case 1:
        zyr_uint256_scan_decimal(t);
        break;
    case 2:
        if (text.size() > 1)
            zyr_uint256_char_to_round_char(t + 1, (int)(uint8_t)text[0] % 20 - 1, false);
        break;
    case 3: {
        uint64_t id;
        zyr_id_uint64_parse(t, &id);
        zyr_time_from_str_rfc822(t);
        zyr_time_from_str_simplified(t);
        break;
    }
    case 4: {
        // Exact-size heap copy so the sanitizer sees any read past the end.
        uint8_t *buf = (uint8_t *)malloc(size - 1 ? size - 1 : 1);
        memcpy(buf, data + 1, size - 1);
        for (uint16_t type = 0; type < 4; type++) {
            zyr_tsd_find(buf, size - 1, type);
            zyr_list_free(zyr_tsd_find_all(buf, size - 1, type));
        }
        free(buf);
        break;
    }
    case 5: {
        static std::string dir; // one folder of our own for the whole run
        if (dir.empty()) {
            // A memory-backed folder when there is one: a disk write per input is slow.
            std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz_cfg_XXXXXX" : "/tmp/fuzz_cfg_XXXXXX";
            if (!mkdtemp(tmpl.data()))
                return 0;
            dir = tmpl;
            (void)zyr_config_init(dir.c_str());
            atexit([] {
                unlink((dir + "/f.cfg").c_str());
                rmdir(dir.c_str());
            });
        }
        std::string path = dir + "/f.cfg";
        FILE *f = fopen(path.c_str(), "wb");
        if (!f)
            return 0;
        fwrite(data + 1, 1, size - 1, f);
        fclose(f);
        zyr_config_t *c = zyr_config_open("f");
        uint16_t n;
        zyr_config_get_array_str(c, "s", "k", &n);
        zyr_config_get_item_str_default(c, "s", "k", nullptr);
        zyr_stream_node_addr_t *addrs = nullptr;
        (void)zyr_config_stream_addrs_parse(c, "s", "k", &addrs, &n);
        free(addrs);
        zyr_config_close(c);
        break;
    }
    }
    return 0;
}
