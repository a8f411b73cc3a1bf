// Fuzz target of the diagnostic tool's stream splitter: arbitrary bytes in arbitrary reads.
//  - the first bytes choose the read sizes, the rest is the stream;
//  - the stream fed in those reads gives exactly the documents it gives fed in one read
//    (reassembly does not depend on how the bytes arrive);
//  - every document is a JSON object, and what waits never exceeds the bound.
#include "app/ui/diagnostics/zyr_diag_stream_splitter.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_diag_stream: %s\n", what);
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QList<QByteArray> s_run(const QByteArray& stream, const uint8_t* sizes, size_t nSizes)
{
    ZyrDiagStreamSplitter splitter;
    QList<QByteArray> out;
    qsizetype pos = 0;
    size_t k = 0;
    while (pos < stream.size()) {
        const qsizetype n = nSizes ? 1 + sizes[k++ % nSizes] % 97 : stream.size() - pos;
        for (const QJsonDocument& d : splitter.feed(stream.mid(pos, n))) {
            check(d.isObject(), "a document that is no object");
            out.append(d.toJson(QJsonDocument::Compact));
        }
        check(splitter.buffered() <= ZyrDiagStreamSplitter::kMaxBuffer, "buffer beyond the bound");
        pos += n;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_quiet = (qInstallMessageHandler(quiet), true);
    (void)s_quiet;
    if (size < 1)
        return 0;
    const size_t nSizes = data[0] % 8;
    if (size < 1 + nSizes)
        return 0;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1 + nSizes), qsizetype(size - 1 - nSizes));
    check(s_run(stream, data + 1, nSizes) == s_run(stream, nullptr, 0), "documents depend on how the bytes arrive");
    return 0;
}
