/*
 * Encodes the item's bytes into a monochrome image with one pixel per module, and paints or saves
 * enlarged copies of it. setData runs the encoder and asks for a repaint; paint keeps one scaled
 * copy for the item's present size, while saving scales afresh. m_encoded guards both ways out:
 * without a successful encode m_imageSide is 0, and s_scaled takes a remainder by it.
 */
#include "app/ui/qrcode/zyr_qr_code_quick_item.h"

#include "app/core/zyr_log_message.h"
#include "app/core/zyr_private_files.h"
#include "app/ui/qrcode/zyr_qr_encode.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>

namespace {

const char* const TAG = "QrCodeQuickItem";

// The quiet zone around the symbol, in modules, on each side.
constexpr int QUIET_ZONE = 4;

// Rounds the shorter side down to a multiple of imageSide. A 29-pixel code in 100 x 120 gives 100
// - 100 % 29 = 87, or 3 pixels per module. An area smaller than the code gives a null image.
// imageSide must not be 0.
QImage s_scaled(const QImage& image, int imageSide, int w, int h)
{
    int side = std::min(w, h);
    side -= side % imageSide;
    if (side <= 0)
        return QImage();
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

QrCodeQuickItem::QrCodeQuickItem(QQuickItem* parent) : QQuickPaintedItem(parent), m_encoder(std::make_unique<CQR_Encode>())
{
}

QrCodeQuickItem::~QrCodeQuickItem() = default;

// Equal bytes neither encode again nor emit. A failed encode still counts as a change of data, so
// dataChanged follows it too.
void QrCodeQuickItem::setData(const QByteArray& bytes)
{
    if (bytes == m_data)
        return;
    m_data = bytes;
    createQRImage();
    update();
    emit dataChanged();
}

void QrCodeQuickItem::createQRImage()
{
    ++m_encodeCount;
    // Length 0: the content ends at its first NUL byte.
    m_encoded = m_encoder->EncodeData(1, 0, true, -1, m_data.constData(), 0);
    if (m_encoded) {
        const int n = m_encoder->moduleCount;
        m_imageSide = n + 2 * QUIET_ZONE;
        m_qrImage = QImage(m_imageSide, m_imageSide, QImage::Format_Mono);
        // In this one-bit format a pixel is an index into the table: 0 is black, 1 is white. The
        // fill with 1 therefore also draws the quiet zone.
        m_qrImage.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        m_qrImage.fill(1);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                if (m_encoder->modules[x][y])
                    m_qrImage.setPixel(x + QUIET_ZONE, y + QUIET_ZONE, 0);
    } else {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "QrCodeQuickItem::setData: EncodeData error";
        m_imageSide = 0;
        m_qrImage = QImage();
    }
    // Drops the copy made from the previous code; at an unchanged item size paint would otherwise
    // go on drawing it.
    m_scaledImage = QImage();
    m_scaledForSize = QSize(-1, -1);
}

void QrCodeQuickItem::paint(QPainter* painter)
{
    if (!m_encoded)
        return;
    const int w = static_cast<int>(width());
    const int h = static_cast<int>(height());
    if (m_scaledImage.isNull() || m_scaledForSize != QSize(w, h)) {
        m_scaledImage = s_scaled(m_qrImage, m_imageSide, w, h);
        m_scaledForSize = QSize(w, h);
    }
    if (m_scaledImage.isNull())
        return;
    const int x = static_cast<int>((width() - m_scaledImage.width()) / 2);
    const int y = static_cast<int>((height() - m_scaledImage.height()) / 2);
    painter->drawImage(x, y, m_scaledImage);
}

QImage QrCodeQuickItem::scaledQRImage(const QSize& size) const
{
    if (!m_encoded)
        return QImage();
    return s_scaled(m_qrImage, m_imageSide, size.width(), size.height());
}

bool QrCodeQuickItem::saveToFile(const QUrl& fileUrl, int width, int height) const
{
    if (!m_encoded) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "QrCodeQuickItem::saveToFile: QR code not generated";
        return false;
    }
    if (!fileUrl.isLocalFile()) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "QrCodeQuickItem::saveToFile: not a local file";
        return false;
    }
    const QString path = fileUrl.toLocalFile();
    const QImage code = scaledQRImage(QSize(width, height));
    // Whole modules only, so the code stays sharp; the rest of the asked size is a white
    // border around it (the quiet zone readers want anyway).
    QImage image;
    if (!code.isNull()) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter lives only in this block, so it has finished with the image before the save
        // below reads it.
        QPainter painter(&image);
        painter.drawImage((width - code.width()) / 2, (height - code.height()) / 2, code);
    }
    bool ok = false;
    if (!image.isNull()) {
        // Encoded in memory, then written whole through the checked write: a full disk keeps
        // a file already at the path and says false. An image the user shares: 0644.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // A buffer has no file name to tell the image type from, so the path's suffix supplies it.
        const QByteArray format = QFileInfo(path).suffix().toLatin1();
        ok = buffer.open(QIODevice::WriteOnly) &&
             image.save(&buffer, format.isEmpty() ? nullptr : format.constData()) &&
             Zyr::PrivateFiles::writeWhole(path, bytes, 0644) == 0;
    }
    if (!ok)
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "QrCodeQuickItem::saveToFile: Save image error for path:"
                                            << path.toLocal8Bit().toStdString();
    return ok;
}
