// Pictures of QR codes for the reader, module and item tests, drawn from the wallet's own
// encoder (whose symbols are checked bit for bit elsewhere).
#pragma once

#include "app/ui/qrcode/zyr_qr_encode.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>

namespace qrtest {

// A grey image of `text` at level M: `scale` pixels per module and a four-module quiet zone.
inline QImage codeImage(const QByteArray& text, int scale = 6)
{
    auto enc = std::make_unique<CQR_Encode>();
    if (!enc->EncodeData(1, 0, true, -1, text.constData(), static_cast<int>(text.size())))
        return QImage();
    const int side = (enc->moduleCount + 8) * scale;
    QImage img(side, side, QImage::Format_Grayscale8);
    img.fill(255);
    for (int x = 0; x < enc->moduleCount; ++x)
        for (int y = 0; y < enc->moduleCount; ++y)
            if (enc->modules[x][y])
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        img.setPixel((x + 4) * scale + dx, (y + 4) * scale + dy, qRgb(0, 0, 0));
    return img;
}

// `code` drawn at (x, y) on a white canvas of w × h in the given format.
inline QImage onCanvas(const QImage& code, int w, int h, int x, int y, QImage::Format format = QImage::Format_RGB32)
{
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.drawImage(x, y, code);
    p.end();
    return canvas.convertToFormat(format);
}

// A wallet address of the chain's own text form (Base58 with its checksum).
inline const char* walletAddress()
{
    return "Rj7J7MiX2bWy8sNyWai11QArhxS5EnhhYnuJKW4tTGDL6a72PQ2C28g96XgtTq9Rj8NZHF8H7wYvFNJHhE4bmWuqyXd9Cjhm1tSBfp5b";
}

}  // namespace qrtest
