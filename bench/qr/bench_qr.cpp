// Cost of the QR paths a user waits on: reading a code from a 12-megapixel photo (4000 × 3000
// JPEG, a code of a wallet address over a textured background) through the reader's file
// path, which must stay under 500 ms; and encoding version 40 at level H with the mask chosen
// by penalty (all eight masks tried). Each figure is the median of the rounds (--reps N,
// default 7), with the spread of their middle half (25th to 75th percentile) in brackets.
#include "app/ui/qrcode/zyr_qr_encode.h"
#include "app/ui/qrscanner/zyr_barcode_reader.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double s_ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

double s_median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char kAddress[] =
    "Rj7J7MiX2bWy8sNyWai11QArhxS5EnhhYnuJKW4tTGDL6a72PQ2C28g96XgtTq9Rj8NZHF8H7wYvFNJHhE4bmWuqyXd9Cjhm1tSBfp5b";

// A photo-like 4000 × 3000 picture: a smooth gradient with grain, the code about a fifth of
// the width, slightly turned, printed on a white card.
QImage s_photo()
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    unsigned seed = 12345;
    for (int y = 0; y < photo.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = int((seed >> 16) & 31) - 16;
            const int base = 90 + (x + y) / 60;
            line[x] = qRgb(std::clamp(base + grain, 0, 255), std::clamp(base + 20 + grain, 0, 255),
                           std::clamp(base - 10 + grain, 0, 255));
        }
    }
    auto enc = std::make_unique<CQR_Encode>();
    enc->EncodeData(1, 0, true, -1, kAddress, 0);
    const int n = enc->moduleCount;
    QImage code(n + 8, n + 8, QImage::Format_RGB32);
    code.fill(Qt::white);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (enc->modules[x][y])
                code.setPixel(x + 4, y + 4, qRgb(20, 20, 20));
    QPainter p(&photo);
    p.translate(1700, 1200);
    p.rotate(7);
    p.drawImage(QRect(0, 0, 800, 800), code);
    p.end();
    return photo;
}

}  // namespace

int main(int argc, char** argv)
{
    int reps = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--reps") == 0)
            reps = std::max(1, std::atoi(argv[i + 1]));
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    if (!s_photo().save(path, "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    ZyrQrScanner::ZyrBarcodeReader reader;
    std::vector<double> decode;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = clock_type::now();
        const ZyrQrScanner::Barcode b = reader.decodeFromFile(path);
        decode.push_back(s_ms_since(t0));
        if (b.text != QLatin1String(kAddress)) {
            std::fprintf(stderr, "decode failed\n");
            return 1;
        }
    }

    // Version 40 at level H holds 1,273 bytes; 1,200 digits and letters in byte mode fill it.
    std::string data(1200, 'a');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + (i * 7) % 26);
    std::vector<double> encode;
    auto enc = std::make_unique<CQR_Encode>();
    for (int r = 0; r < reps; ++r) {
        const auto t0 = clock_type::now();
        const bool ok = enc->EncodeData(3, 40, false, -1, data.c_str(), static_cast<int>(data.size()));
        encode.push_back(s_ms_since(t0));
        if (!ok || enc->symbolVersion != 40) {
            std::fprintf(stderr, "encode failed\n");
            return 1;
        }
    }
    std::printf("decode 12-megapixel JPEG photo (file path): median %.1f ms (%s) over %d rounds\n", s_median(decode),
                zyr_bench::middle_half_text(decode, 1).c_str(), reps);
    std::printf("encode version 40, level H, mask -1:         median %.2f ms (%s) over %d rounds\n", s_median(encode),
                zyr_bench::middle_half_text(encode).c_str(), reps);
    return 0;
}
