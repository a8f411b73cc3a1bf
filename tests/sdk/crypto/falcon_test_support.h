// Shared helpers of the Falcon tests.
#pragma once

#include <cstdint>
#include <vector>

namespace falcon_test {

/* a*b mod x^n + 1 over the integers. */
inline std::vector<int64_t> negacyclic_mul(const std::vector<int8_t> &a, const std::vector<int8_t> &b)
{
    size_t n = a.size();
    std::vector<int64_t> r(n, 0);
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            int64_t v = (int64_t)a[i] * b[j];
            if (i + j < n)
                r[i + j] += v;
            else
                r[i + j - n] -= v;
        }
    return r;
}

}  // namespace falcon_test
