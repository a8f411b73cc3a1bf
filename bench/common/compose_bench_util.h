// Shared pieces of the composition benchmarks: timing, the median of repetitions, Dunmoor
// addresses and the fake node's unspent outputs. Header only (bench/common builds nothing).
#pragma once

#include "chain/common/zyr_chain_common.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zyr_bench {

using clock_type = std::chrono::steady_clock;
constexpr uint64_t c_net_id = 0x0404202200000000ull;

inline double us_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline zyr_chain_addr_t addr(uint8_t seed)
{
    zyr_hash_fast_t h;
    memset(&h, seed, sizeof(h));
    zyr_chain_addr_t a;
    zyr_chain_addr_fill(&a, zyr_sign_type_from_str("sig_dil"), &h, c_net_id);
    return a;
}

// The "outs" array of n outputs of one coin each.
inline std::string outs_array(size_t n)
{
    std::string outs;
    char hash[80];
    for (size_t i = 0; i < n; i++) {
        snprintf(hash, sizeof(hash), "0x%064zX", i + 1);
        outs += std::string(i ? "," : "") + R"({"value_mivanto":"1000000000000000000","prev_hash":")" + hash +
                R"(","out_prev_idx":0})";
    }
    return "[" + outs + "]";
}

}  // namespace zyr_bench
