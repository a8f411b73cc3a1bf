/*
 * Service-order fields and option lists.
 */
#include "chain/common/zyr_chain_net_srv.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Sizes a service order held as raw bytes, reads the two values of a validator order's extension,
// and splits option text into a list. The order functions lay the packed struct directly over the
// bytes. The sizing function checks that the extension and signature record fit, while the
// extension reader has no buffer size to check against, so sizing has to come first for bytes from
// outside. The option splitter is independent of both.
#define LOG_TAG "zyr_chain_net_srv"

// The struct is read straight from stored bytes, so a moved field would misread existing orders;
// these checks stop the build instead.
static_assert(sizeof(zyr_chain_net_srv_order_t) == ZYR_CHAIN_NET_SRV_ORDER_FIXED_SIZE, "order fixed part");
static_assert(offsetof(zyr_chain_net_srv_order_t, direction) == 18 && offsetof(zyr_chain_net_srv_order_t, node_addr) == 22 &&
                  offsetof(zyr_chain_net_srv_order_t, price_unit) == 62 &&
                  offsetof(zyr_chain_net_srv_order_t, ts_created) == 66 &&
                  offsetof(zyr_chain_net_srv_order_t, price) == 82 &&
                  offsetof(zyr_chain_net_srv_order_t, price_ticker) == 114 &&
                  offsetof(zyr_chain_net_srv_order_t, ext_size) == 124 && offsetof(zyr_chain_net_srv_order_t, units) == 128,
              "order field offsets");

extern "C" {

size_t zyr_chain_net_srv_order_get_size(const zyr_chain_net_srv_order_t *order, size_t size)
{
    if (!order || size < sizeof(*order) || order->version != ZYR_CHAIN_NET_SRV_ORDER_VERSION)
        return 0;
    // With ext_size 64 the head is 320 bytes, and an unsigned order then totals 324. Where size_t
    // is 32 bits the sum can wrap, which shows as a head below 256.
    size_t head = sizeof(*order) + (size_t)order->ext_size;
    // The order of the tests matters: size - head is computed once head is known not to exceed
    // size, so it cannot underflow.
    if (head < sizeof(*order) || head > size || size - head < sizeof(uint32_t))
        return 0;
    const auto *sign = (const zyr_sign_t *)(order->ext_n_sign + order->ext_size);
    uint32_t type;
    // The record follows an extension of arbitrary length and may be unaligned, hence the copy.
    memcpy(&type, sign, sizeof(type));
    if (!type)
        return head + sizeof(uint32_t);
    if (size - head < ZYR_SIGN_HEADER_SIZE)
        return 0;
    uint64_t sign_size = zyr_sign_get_size(sign);
    // Comparing with the remaining room, not adding first, keeps a huge signature size from
    // wrapping the total.
    if (!sign_size || sign_size > size - head)
        return 0;
    return head + (size_t)sign_size;
}

int zyr_chain_net_srv_stake_get_validator_ext(const zyr_chain_net_srv_order_t *order, uint256_t *tax,
                                              uint256_t *value_max)
{
    if (!order) {
        zyr_log_sanity();
        return -1;
    }
    if (order->direction != SERV_DIR_SELL) {
        log_it(ZYR_LOG_ERROR, "Order type is not a buy order");
        return -1;
    }
    // The tax takes the first 32 bytes and the maximum value the next 32, so 64 are needed. Both
    // outputs stay untouched on failure.
    if (order->ext_size < 2 * sizeof(uint256_t)) {
        log_it(ZYR_LOG_ERROR, "Order extension is too short");
        return -1;
    }
    if (tax)
        memcpy(tax, order->ext_n_sign, sizeof(uint256_t));
    if (value_max)
        memcpy(value_max, order->ext_n_sign + sizeof(uint256_t), sizeof(uint256_t));
    return 0;
}

zyr_list_t *zyr_get_options_list_from_str(const char *text)
{
    if (!text)
        return nullptr;
    std::vector<std::string> options;
    std::string current;
    for (const char *p = text;; ++p) {
        // The terminator closes a piece just as a comma does, so the last option is stored too.
        // Empty pieces are kept: "a,,b" gives three options and "" gives one empty option.
        if (!*p || *p == ',') {
            size_t b = current.find_first_not_of(" \t\r\n"), e = current.find_last_not_of(" \t\r\n");
            options.push_back(b == std::string::npos ? std::string() : current.substr(b, e - b + 1));
            current.clear();
            if (!*p)
                break;
        } else if (*p == '\\' && p[1] == ',') {
            current += ',';  // an escaped comma: kept, without its backslash
            ++p;
        } else {
            current += *p;
        }
    }
    zyr_list_t *list = nullptr;
    // Prepending from the last option to the first leaves the list in text order without walking
    // to its tail.
    for (size_t i = options.size(); i-- > 0;) {
        char *copy = strdup(options[i].c_str());
        zyr_list_t *grown = copy ? zyr_list_prepend(list, copy) : nullptr;
        // The failed copy is not in the list yet, so it is freed apart from the nodes already
        // linked.
        if (!grown) {
            free(copy);
            zyr_list_free_full(list, free);
            zyr_log_alloc_error();
            return nullptr;
        }
        list = grown;
    }
    return list;
}

}  // extern "C"
