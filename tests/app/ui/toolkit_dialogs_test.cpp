// The toolkit's file and folder dialogs, drawn in the wallet's style and palette offscreen:
// every text they show (the path bar's folder names among them) is drawn in a colour apart from
// what is behind it. The wallet's pickers are its own (commonComponents/ZyrOpenFilePicker.qml,
// ZyrSaveFileDialog.qml); the engine's choice of the toolkit dialogs' forms, which its message
// dialog follows too, stays readable for any toolkit dialog. With ZYR_DIALOG_SHOTS set to a folder, each dialog is
// also saved there as a screenshot.
#include "app/core/zyr_gui_application.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMap>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The wallet's window palette (main.qml) around the dialogs, in the forms the wallet opens.
const char kScene[] = R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
ApplicationWindow {
    id: win
    width: 900; height: 640; visible: true
    color: "#1f2230"
    palette.window: "#1f2230"; palette.windowText: "#ffffff"; palette.base: "#181b27"
    palette.alternateBase: "#2a2e3f"; palette.text: "#ffffff"; palette.button: "#353a50"
    palette.buttonText: "#ffffff"; palette.brightText: "#ffffff"; palette.highlight: "#2f9c82"
    palette.highlightedText: "#ffffff"; palette.placeholderText: "#9aa3c0"
    palette.light: "#4a506a"; palette.midlight: "#3f4560"; palette.mid: "#30354a"
    palette.dark: "#181b27"; palette.shadow: "#0d0f16"
    property url folder
    FolderDialog { objectName: "folder"; currentFolder: win.folder }
    FileDialog { objectName: "open"; currentFolder: win.folder; nameFilters: ["Certificates (*.vcert)", "All files (*)"] }
    FileDialog { objectName: "save"; currentFolder: win.folder; fileMode: FileDialog.SaveFile }
}
)QML";

double s_distance(const QColor& a, const QColor& b)
{
    const double dr = a.redF() - b.redF(), dg = a.greenF() - b.greenF(), db = a.blueF() - b.blueF();
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The colour most pixels of the rectangle have: what the text is drawn on.
QColor s_background(const QImage& image, const QRect& rect)
{
    QMap<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

void s_texts(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty() && item->width() > 0)
        out.append(item);
    for (QQuickItem* child : item->childItems())
        s_texts(child, out);
}

TEST(ToolkitDialogs, EveryTextIsDrawnApartFromItsBackground)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("exports/certificates"));
    // The wallet's own engine, with the file selectors that pick the dialogs' forms.
    auto* gui = qobject_cast<ZyrGuiApplication*>(qApp);
    ASSERT_TRUE(gui);
    QQmlApplicationEngine& engine = *gui->qmlEngine();
    const qsizetype before = engine.rootObjects().size();
    engine.loadData(kScene, QUrl("qrc:/toolkit_dialogs_scene.qml"));
    ASSERT_EQ(engine.rootObjects().size(), before + 1);
    std::unique_ptr<QObject> rootOwner(engine.rootObjects().constLast());
    QObject* root = rootOwner.get();
    auto* window = qobject_cast<QQuickWindow*>(root);
    ASSERT_TRUE(window);
    root->setProperty("folder", QUrl::fromLocalFile(dir.path() + "/exports/certificates"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, zyr_test::scaled_ms(5000)));

    for (const char* name : {"folder", "open", "save"}) {
        SCOPED_TRACE(name);
        QObject* dialog = root->findChild<QObject*>(name);
        ASSERT_TRUE(dialog);
        QMetaObject::invokeMethod(dialog, "open");
        QList<QQuickItem*> texts;
        QStringList shown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            texts.clear();
            s_texts(window->contentItem(), texts);
            shown.clear();
            for (QQuickItem* t : texts)
                shown << t->property("text").toString();
            return shown.contains("certificates") && shown.contains("exports");
        }, zyr_test::scaled_ms(5000))) << shown.join(" | ").toStdString();
        const QImage image = window->grabWindow();  // renders a frame of what is there now
        if (const QString shots = qEnvironmentVariable("ZYR_DIALOG_SHOTS"); !shots.isEmpty())
            image.save(QDir(shots).filePath(QStringLiteral("dialog-%1.png").arg(QLatin1String(name))));
        for (QQuickItem* t : texts) {
            const QRectF box = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
            const qreal scale = image.width() / qreal(window->width());
            const QRect pixels(qRound(box.x() * scale), qRound(box.y() * scale), qRound(box.width() * scale),
                               qRound(box.height() * scale));
            if (pixels.isEmpty() || !image.rect().intersects(pixels))
                continue;
            const QColor colour = t->property("color").value<QColor>();
            const QColor behind = s_background(image, pixels);
            EXPECT_GT(s_distance(colour, behind), 0.35)
                << '"' << t->property("text").toString().toStdString() << "\" drawn in " << colour.name().toStdString()
                << " on " << behind.name().toStdString();
        }
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, zyr_test::scaled_ms(5000)));
    }
}

}  // namespace
