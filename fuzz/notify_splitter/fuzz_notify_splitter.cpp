// Fuzz target of the notification stream splitter: arbitrary bytes in arbitrary reads.
//  - the first bytes choose the read sizes and the message bound, the rest is the stream;
//  - the stream fed in those reads gives exactly the messages it gives fed in one read
//    (reassembly does not depend on how the bytes arrive);
//  - no message is empty or longer than the bound, and what waits never exceeds it.
#include "app/node/notify_splitter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_notify_splitter: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> s_run(const uint8_t* data, size_t size, size_t bound, const uint8_t* sizes, size_t nSizes)
{
    ZyrNotifySplitter splitter(bound);
    std::vector<std::string> pieces;
    auto onPiece = [&](std::string_view p) {
        check(!p.empty(), "empty message");
        check(p.size() <= bound, "message longer than the bound");
        pieces.emplace_back(p);
    };
    size_t pos = 0, k = 0;
    while (pos < size) {
        const size_t n = nSizes ? 1 + sizes[k++ % nSizes] % 97 : size - pos;
        const size_t take = n < size - pos ? n : size - pos;
        splitter.feed(reinterpret_cast<const char*>(data + pos), take, onPiece, [](size_t) {});
        check(splitter.pending() <= bound, "buffer beyond the bound");
        pos += take;
    }
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t bound = 1 + data[0] * 4;  // 1 .. 1021
    const size_t nSizes = data[1] % 16;
    if (size < 2 + nSizes)
        return 0;
    const uint8_t* sizes = data + 2;
    const uint8_t* stream = data + 2 + nSizes;
    const size_t len = size - 2 - nSizes;
    const std::vector<std::string> split = s_run(stream, len, bound, sizes, nSizes);
    const std::vector<std::string> whole = s_run(stream, len, bound, nullptr, 0);
    check(split == whole, "messages depend on how the stream was split");
    return 0;
}
