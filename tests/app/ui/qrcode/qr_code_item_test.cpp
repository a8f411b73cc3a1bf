// The QR code item: encoding on data changes, whole-multiple scaling and centring, saving,
// and the round trip through a saved PNG and the module's file reader.
#include "app/ui/qrcode/zyr_qr_code_quick_item.h"
#include "app/ui/qrscanner/zyr_module_qr_scanner.h"
#include "tests/app/ui/qrscanner/qr_test_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// 100 bytes: version 6 at level M (41 modules, an image side of 49).
const QByteArray kVersion6(100, 'z');

// The rectangle the item paints into a canvas of its size.
QRect paintedRect(QrCodeQuickItem& item)
{
    QImage canvas(static_cast<int>(item.width()), static_cast<int>(item.height()), QImage::Format_RGB32);
    const QRgb red = qRgb(255, 0, 0);
    canvas.fill(red);
    QPainter p(&canvas);
    item.paint(&p);
    p.end();
    QRect r;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != red)
                r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

TEST(QrCodeItem, EncodesOncePerChangeAndStopsAtNul)
{
    QrCodeQuickItem item;
    QSignalSpy changed(&item, &QrCodeQuickItem::dataChanged);
    item.setData("ZORB on Dunmoor");
    item.setData("ZORB on Dunmoor");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(item.encodeCount(), 1);

    QrCodeQuickItem plain;
    plain.setData("abc");
    item.setData(QByteArray("abc\0def", 7));
    EXPECT_EQ(item.image(), plain.image());
}

TEST(QrCodeItem, EmptyDataPaintsAndSavesNothing)
{
    QTemporaryDir dir;
    QrCodeQuickItem item;
    item.setSize(QSizeF(200, 200));
    item.setData("x");
    item.setData(QByteArray());
    EXPECT_TRUE(item.image().isNull());
    EXPECT_TRUE(paintedRect(item).isNull());
    EXPECT_FALSE(item.saveToFile(QUrl::fromLocalFile(dir.filePath("q.png")), 512, 512));
    EXPECT_FALSE(QFile::exists(dir.filePath("q.png")));
}

TEST(QrCodeItem, PaintsWholeMultiplesCentred)
{
    QrCodeQuickItem item;
    item.setData(kVersion6);
    ASSERT_EQ(item.image().width(), 49);
    item.setSize(QSizeF(200, 200));
    EXPECT_EQ(paintedRect(item), QRect(2, 2, 196, 196));
    item.setSize(QSizeF(300, 200));
    EXPECT_EQ(paintedRect(item), QRect(52, 2, 196, 196));
    item.setSize(QSizeF(40, 40));  // smaller than one pixel per module
    EXPECT_TRUE(paintedRect(item).isNull());
}

TEST(QrCodeItem, SavesOnlyWholeImagesToLocalFiles)
{
    QTemporaryDir dir;
    QrCodeQuickItem item;
    item.setData(kVersion6);
    const QString path = dir.filePath("code.png");
    ASSERT_TRUE(item.saveToFile(QUrl::fromLocalFile(path), 512, 512));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(512, 512));  // the whole-module code inside a white border
    EXPECT_EQ(saved.pixel(5, 5), qRgb(255, 255, 255));

    const QString narrow = dir.filePath("narrow.png");
    EXPECT_FALSE(item.saveToFile(QUrl::fromLocalFile(narrow), 40, 512));
    EXPECT_FALSE(QFile::exists(narrow));
    EXPECT_FALSE(item.saveToFile(QUrl("https://example.invalid/code.png"), 512, 512));
    // A failed save leaves an earlier file as it was, and no temporary file behind.
    EXPECT_FALSE(item.saveToFile(QUrl::fromLocalFile(dir.filePath("missing/dir/x.png")), 512, 512));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"code.png"}));
}

TEST(QrCodeItem, SavedCodesReadBackThroughTheModule)
{
    QTemporaryDir dir;
    QrScanner::ZyrModuleQrScanner module(nullptr);
    const QByteArray texts[] = {qrtest::walletAddress(), "wc:4a1b9c@2?relay-protocol=irn&symKey=77aa01",
                                "https://dunmoor.example.invalid/zorb?ticker=ZORB"};
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QrCodeQuickItem item;
        item.setData(text);
        const QUrl url = QUrl::fromLocalFile(dir.filePath("round.png"));
        ASSERT_TRUE(item.saveToFile(url, 512, 512));
        EXPECT_EQ(module.decodeFromFile(url.toString()), QString::fromUtf8(text));
    }
}
