// A QML item that shows its data as a QR code (level M, four-module quiet zone) scaled by a
// whole factor so every module covers the same number of pixels, and saves it as an image.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSize>
#include <QUrl>

#include <memory>

class CQR_Encode;

class QrCodeQuickItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QByteArray data READ data WRITE setData NOTIFY dataChanged)
public:
    explicit QrCodeQuickItem(QQuickItem* parent = nullptr);
    ~QrCodeQuickItem() override;

    QByteArray data() const { return m_data; }
    void setData(const QByteArray& bytes);

    void paint(QPainter* painter) override;

    // Writes the code at the largest whole multiple of its side that fits width × height; only
    // to a local file, through a temporary file that replaces the target when complete.
    Q_INVOKABLE bool saveToFile(const QUrl& fileUrl, int width, int height) const;

    // The unscaled code, one pixel per module; null when nothing is encoded.
    QImage image() const { return m_qrImage; }
    QImage scaledQRImage(const QSize& size) const;
    int encodeCount() const { return m_encodeCount; }

signals:
    void dataChanged();

private:
    void createQRImage();

    std::unique_ptr<CQR_Encode> m_encoder;
    QByteArray m_data;
    bool m_encoded = false;
    int m_imageSide = 0;
    int m_encodeCount = 0;
    QImage m_qrImage;
    QImage m_scaledImage;
    QSize m_scaledForSize{-1, -1};
};
