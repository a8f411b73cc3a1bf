// Reader of tests/vectors/foundation_a_vectors.txt (made by gen_foundation_a.py).
#pragma once

#include "tests/support/zyr_test_paths.h"
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zyr_test {

struct VectorLine {
    std::string kind;
    std::vector<std::string> fields;  // '-' already turned into ""
};

// Reads two digits per byte, so an odd last digit is left out; a pair with no hex number at its
// start makes stoul throw.
inline std::vector<uint8_t> unhex(const std::string &s)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back((uint8_t)std::stoul(s.substr(i, 2), nullptr, 16));
    return out;
}

inline std::string tohex(const uint8_t *b, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}

// Gives the lines of one kind in file order. A file that cannot be opened yields an empty list,
// the same as a kind with no lines, so callers must check that something was loaded.
inline std::vector<VectorLine> load_foundation_a(const std::string &kind)
{
    std::ifstream f(zyr_test::vectors_dir() + "/foundation_a_vectors.txt");
    std::vector<VectorLine> out;
    for (std::string line; std::getline(f, line);) {
        std::istringstream ss(line);
        VectorLine v;
        ss >> v.kind;
        if (v.kind != kind)
            continue;
        // "-" marks an empty field because splitting on whitespace cannot show one.
        for (std::string w; ss >> w;)
            v.fields.push_back(w == "-" ? "" : w);
        out.push_back(v);
    }
    return out;
}

}  // namespace zyr_test
