// GUI application (window scale, layout, engine load failure) and the QML helper objects.
#include "tests/support/zyr_test_paths.h"
#include "app/core/config_data_manager.h"
#include "app/core/qml_helpers.h"
#include "app/core/zyr_gui_application.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QQmlContext>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <sys/stat.h>

namespace {

ZyrGuiApplication* s_app()
{
    return qobject_cast<ZyrGuiApplication*>(QCoreApplication::instance());
}

QVariant s_setting(const char* key)
{
    ConfigDataManger config;
    return config.settings->value(QString::fromLatin1(key));
}

void s_setSetting(const char* key, const QVariant& value)
{
    ConfigDataManger config;
    if (value.isValid())
        config.settings->setValue(QString::fromLatin1(key), value);
    else
        config.settings->remove(QString::fromLatin1(key));
}

QVariant s_context(const char* name)
{
    return s_app()->qmlEngine()->rootContext()->contextProperty(QString::fromLatin1(name));
}

}  // namespace

TEST(AppGuiScaleTest, QuarterSteps)
{
    const struct { double in, round, floor; } cases[] = {
        {1.1, 1.0, 1.0}, {1.13, 1.25, 1.0}, {1.125, 1.25, 1.0}, {1.2, 1.25, 1.0}, {1.944, 2.0, 1.75}, {0.5, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ZyrGuiApplication::roundQuarter(c.in), c.round) << c.in;
        EXPECT_DOUBLE_EQ(ZyrGuiApplication::floorQuarter(c.in), c.floor) << c.in;
    }
}

TEST(AppGuiScaleTest, ScaleFromScreenAndSavedValue)
{
    // dpi, available size, minimum window -> computed scale
    const struct { double dpi, w, h; int minW, minH; double expected; } computed[] = {
        {192, 2560, 1400, 1280, 720, 1.25},  // DPI 1.2, available 1.944, cap 1.75
        {96, 1920, 1080, 1280, 720, 1.0},    // below 160 dpi counts as 1.0
        {320, 3840, 2160, 1280, 720, 1.75},  // DPI 2.0 capped at the maximum
        {240, 1600, 900, 1280, 720, 1.25},   // DPI 1.5 capped by the screen (1.25)
        {96, 1366, 700, 1280, 720, 700.0 / 720},  // screen lower than the window: the cap, unrounded
        {96, 375, 812, 375, 812, 1.0},       // vertical layout
    };
    for (const auto& c : computed)
        EXPECT_NEAR(ZyrGuiApplication::computeScale(c.dpi, c.w, c.h, c.minW, c.minH, 0.75, 1.75), c.expected, 1e-9)
            << c.dpi << " " << c.w << "x" << c.h;

    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(1.5, 1.2, 0.75, 1.75), 1.0);   // clamped to the screen
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(1.5, 1.8, 0.75, 1.75), 1.5);   // used as saved
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(1.75, 3.0, 0.75, 1.75), 1.75);
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(0.5, 1.8, 0.75, 1.75), 0.0);   // too small: compute
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(1.0, 0.6, 0.75, 1.75), 0.75);  // never below minimum
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(1.0, 0.985, 0.75, 1.75), 0.985);  // fitted, not 0.75
}

// The compact layout on a screen 800 high: the first start fits the window (0.985) and saves
// that; every later start reads it back unchanged, not rounded up to 1 and clamped to 0.75.
TEST(AppGuiScaleTest, AFittedScaleSavedAtTheFirstStartReadsBackUnchanged)
{
    const double limit = 800.0 / 812;
    const double first = ZyrGuiApplication::computeScale(96, 1280, 800, 375, 812, 0.75, 1.75);
    EXPECT_NEAR(first, limit, 1e-9);
    // Stored from the float the application keeps, compared with the float limit of the screen.
    const double stored = double(float(first));
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(stored, double(float(limit)), 0.75, 1.75), stored);
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(stored, limit, 0.75, 1.75), stored);
    EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(0.985, 0.985, 0.75, 1.75), 0.985);
    for (const double quarter : {0.75, 1.0, 1.25, 1.5})
        EXPECT_DOUBLE_EQ(ZyrGuiApplication::clampSavedScale(quarter, 1.6, 0.75, 1.75), quarter) << quarter;
}

TEST(AppGuiScaleTest, SetScaleFactorRoundsClampsStoresAndSignalsChangesOnly)
{
    ZyrGuiApplication* app = s_app();
    QSignalSpy spy(app, &ZyrGuiApplication::scaleFactorChanged);
    const struct { double in, out; bool emits; } steps[] = {
        {3.0, 1.75, true}, {1.1, 1.0, true}, {1.13, 1.25, true}, {0.5, 0.75, true}, {0.8, 0.75, false},
    };
    for (const auto& s : steps) {
        spy.clear();
        app->setScaleFactor(s.in);
        EXPECT_FLOAT_EQ(app->scaleFactor(), s.out) << s.in;
        EXPECT_EQ(spy.count(), s.emits ? 1 : 0) << s.in;
        EXPECT_DOUBLE_EQ(s_setting("window_scale").toDouble(), s.out);
        EXPECT_DOUBLE_EQ(s_context("pt").toDouble(), s.out);
    }
    EXPECT_DOUBLE_EQ(app->scale(8), 8 * 0.75);

    app->setScaleFactor(1.75);
    spy.clear();
    app->resetScaleFactor();
    EXPECT_FLOAT_EQ(app->scaleFactor(), app->scaleFactorBase());
    EXPECT_DOUBLE_EQ(s_setting("window_scale").toDouble(), app->scaleFactorBase());
    EXPECT_EQ(spy.count(), 1);
}

// One scale for every text: a text that sets no size of its own draws in the program's font,
// which follows the scale; and no QML file gives a text a size that leaves the scale out.
TEST(AppGuiScaleTest, TextsWithoutASizeOfTheirOwnTakeTheScale)
{
    ZyrGuiApplication* app = s_app();
    auto bareText = [app]() {
        QQmlComponent component(app->qmlEngine());
        component.setData("import QtQuick\nText { text: \"x\" }", QUrl());
        std::unique_ptr<QObject> text(component.create());
        EXPECT_TRUE(text) << component.errorString().toStdString();
        const QFont font = text ? text->property("font").value<QFont>() : QFont();
        return font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
    };
    app->setScaleFactor(1.0);
    const double one = bareText();
    ASSERT_GT(one, 0.0);
    for (const double scale : {1.5, 1.75, 0.75}) {
        app->setScaleFactor(scale);
        EXPECT_NEAR(bareText() / one, scale, 0.05) << scale;
    }
    app->setScaleFactor(1.0);
    EXPECT_DOUBLE_EQ(bareText(), one) << "back to the same size";

    const QString qml = QString::fromStdString(zyr_test::fixtures_dir() + "/../../resources/qml");
    const QRegularExpression fixed(QStringLiteral(R"((?:pixelSize|pointSize)\s*:\s*[0-9.]+\s*(?:;|\}|$))"),
                                   QRegularExpression::MultilineOption);
    QStringList unscaled;
    QDirIterator files(qml, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++read;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = fixed.globalMatch(text); it.hasNext();)
            unscaled << file.fileName().mid(qml.size()) + QStringLiteral(": ") + it.next().captured(0).trimmed();
    }
    EXPECT_GT(read, 100);
    EXPECT_TRUE(unscaled.isEmpty()) << unscaled.join(QLatin1Char('\n')).toStdString();
}

// A saved scale is clamped to what the screen holds; a screen too small for the window at the
// smallest scale (the offscreen one, 800 x 600) gets the window fitted to it at every start,
// whatever was saved, so a second start comes up as the first did.
TEST(AppGuiScaleTest, SavedScaleIsClampedToTheScreen)
{
    ZyrGuiApplication* app = s_app();
    app->setGuiMode("horizontal");
    const double limit = app->maxScreenScale();
    const double upper = ZyrGuiApplication::clampSavedScale(1.75, limit, 0.75, 1.75);
    MessageCapture capture;
    s_setSetting("window_scale", 1.75);
    app->calculateScaleFactor();
    if (limit < 0.75) {
        EXPECT_FLOAT_EQ(app->scaleFactor(), float(limit));
        EXPECT_TRUE(capture.contains("Screen below the smallest scale, fitted scaleFactor:"));
        const float first = app->scaleFactor();
        app->calculateScaleFactor();  // the next start reads back what the first stored
        EXPECT_FLOAT_EQ(app->scaleFactor(), first);
    } else if (upper < 1.75) {
        EXPECT_FLOAT_EQ(app->scaleFactor(), upper);
        EXPECT_TRUE(capture.contains("exceeds screen limit, clamped to:"));
    } else {
        EXPECT_FLOAT_EQ(app->scaleFactor(), 1.75);
    }
    EXPECT_DOUBLE_EQ(s_setting("window_scale").toDouble(), app->scaleFactor());

    s_setSetting("window_scale", 0.5);  // below the minimum: computed anew
    app->calculateScaleFactor();
    EXPECT_TRUE(capture.contains(limit < 0.75 ? "fitted scaleFactor:" : "Calculated scaleFactor:"));
}

TEST(AppGuiLayoutTest, GuiModeSizesAndStorage)
{
    ZyrGuiApplication* app = s_app();
    QSignalSpy spy(app, &ZyrGuiApplication::guiModeChanged);
    s_setSetting("gui_mode", QVariant());
    app->setGuiMode(QString());
    EXPECT_EQ(app->getGuiMode(), "horizontal");
    EXPECT_EQ(s_setting("gui_mode").toString(), "horizontal");

    app->setGuiMode("vertical");
    EXPECT_EQ(app->getGuiMode(), "vertical");
    EXPECT_EQ(s_setting("gui_mode").toString(), "vertical");
    for (const char* name : {"DEFAULT_WIDTH", "MIN_WIDTH", "MAX_WIDTH"})
        EXPECT_EQ(s_context(name).toInt(), 375) << name;
    for (const char* name : {"DEFAULT_HEIGHT", "MIN_HEIGHT", "MAX_HEIGHT"})
        EXPECT_EQ(s_context(name).toInt(), 812) << name;

    spy.clear();
    app->setGuiMode("diagonal");  // unknown: nothing stored, sizes recomputed, still signalled
    EXPECT_EQ(app->getGuiMode(), "vertical");
    EXPECT_EQ(s_setting("gui_mode").toString(), "vertical");
    EXPECT_EQ(spy.count(), 1);

    app->setGuiMode("horizontal");
    EXPECT_EQ(s_context("DEFAULT_WIDTH").toInt(), 1280);
    EXPECT_EQ(s_context("MIN_HEIGHT").toInt(), 720);
}

// A first start picks the compact layout on a phone-shaped screen only (the desktop one was
// drawn there in 369 x 208); a landscape screen keeps the desktop layout, even a small one:
// on 900 x 600 the desktop layout is drawn at 0.70, and the compact one would be at 0.74, below
// the smallest scale as well, its texts hardly larger in a third of the screen's width.
TEST(AppGuiLayoutTest, AFirstStartOnANarrowScreenTakesTheCompactLayout)
{
    const struct { double w, h; const char* layout; } screens[] = {
        {369, 800, "vertical"}, {375, 812, "vertical"}, {768, 1024, "vertical"},
        {1080, 1920, "horizontal"},  // the desktop layout at 0.84
        {1280, 800, "horizontal"}, {800, 600, "horizontal"}, {900, 600, "horizontal"}, {1920, 1080, "horizontal"}, {900, 900, "horizontal"},
    };
    for (const auto& s : screens)
        EXPECT_EQ(ZyrGuiApplication::firstStartLayout(s.w, s.h, 0.75).toStdString(), s.layout) << s.w << "x" << s.h;
}

TEST(AppGuiEngineTest, ContextConstantsPublished)
{
    EXPECT_EQ(s_context("guiApp").value<QObject*>(), s_app());
    EXPECT_EQ(s_context("translator").value<QObject*>(), s_app()->translator());
    EXPECT_EQ(s_context("CURRENT_OS").toString(), "win");
    EXPECT_EQ(s_context("OS_WIN_FLAG").toInt(), 1);
    EXPECT_EQ(s_context("SAFE_AREA_TOP").toInt(), 0);
}

TEST(AppGuiEngineTest, MainFileThatFailsToLoadEndsTheEventLoopWithMinusOne)
{
    QTemporaryDir dir;
    ZyrGuiApplication* app = s_app();
    QObject guard;  // the fallback dies with the test, so it cannot end a later test's loop
    QTimer::singleShot(60000, &guard, []() { QCoreApplication::exit(7); });
    app->initEngineWith(QUrl::fromLocalFile(dir.filePath("missing.qml")));
    EXPECT_FALSE(app->isFirstStart());
    EXPECT_EQ(QCoreApplication::exec(), -1);
}

TEST(AppQmlHelpersTest, TranslatorLoadsEmbeddedCatalogues)
{
    QMLTranslator* tr = s_app()->translator();
    QSignalSpy spy(tr, &QMLTranslator::languageChanged);
    MessageCapture capture;

    tr->setLanguage("xx");  // embedded as :/translations/Translation_xx.qm in this test program
    EXPECT_EQ(QCoreApplication::translate("QObject", "Warning"), "Achtung");
    EXPECT_FALSE(capture.contains("Failed to load"));

    tr->setLanguage("en");  // the source language: no catalogue is looked for, source texts
    EXPECT_EQ(QCoreApplication::translate("QObject", "Warning"), "Warning");
    EXPECT_FALSE(capture.contains("Failed to load"));

    tr->setLanguage("xx");
    EXPECT_EQ(QCoreApplication::translate("QObject", "Warning"), "Achtung");
    tr->setLanguage("zz");  // a language without a catalogue: said so, source texts
    EXPECT_EQ(QCoreApplication::translate("QObject", "Warning"), "Warning");
    EXPECT_TRUE(capture.contains("Failed to load"));
    EXPECT_EQ(spy.count(), 4);
    EXPECT_TRUE(tr->getLanguage().isEmpty());
}

TEST(AppQmlHelpersTest, ACatalogueBesideTheProgramIsReadOnlyWhenItIsARegularFile)
{
    QTemporaryDir dir;
    const QByteArray embedded = QMLTranslator::catalogueOf("xx", dir.path());
    ASSERT_FALSE(embedded.isEmpty()) << "the compiled-in catalogue";
    QFile beside(dir.filePath("Translation_xx.qm"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write("not a catalogue");
    beside.close();
    EXPECT_EQ(QMLTranslator::catalogueOf("xx", dir.path()), embedded) << "the compiled-in one comes first";

    QFile regular(dir.filePath("Translation_qq.qm"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write(embedded);
    regular.close();
    EXPECT_EQ(QMLTranslator::catalogueOf("qq", dir.path()), embedded);

    // A FIFO or a folder under a catalogue's name is not read (a FIFO would hold the caller).
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("Translation_fi.qm")).constData(), 0600), 0);
    EXPECT_TRUE(QMLTranslator::catalogueOf("fi", dir.path()).isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Translation_fo.qm"));
    EXPECT_TRUE(QMLTranslator::catalogueOf("fo", dir.path()).isEmpty());
    EXPECT_TRUE(QMLTranslator::catalogueOf("zz", dir.path()).isEmpty());
}

TEST(AppQmlHelpersTest, ResizeProviderAddsTransparentMargin)
{
    QTemporaryDir dir;
    const struct { int w, h, outW, outH; } cases[] = {{100, 50, 104, 54}, {40, 30, 40, 30}, {250, 10, 260, 20}};
    ResizeImageProvider provider;
    for (const auto& c : cases) {
        QImage src(c.w, c.h, QImage::Format_ARGB32);
        src.fill(Qt::red);
        const QString file = dir.filePath(QStringLiteral("img%1.png").arg(c.w));
        ASSERT_TRUE(src.save(file));
        QSize size(-1, -1);
        const QImage out = provider.requestImage(QStringLiteral("qr:") + file, &size, QSize(10, 10));
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out.size(), QSize(c.outW, c.outH)) << c.w;
        EXPECT_EQ(size, QSize(-1, -1));  // the size out-argument is left alone
        const int border = (c.outW - c.w) / 2;
        EXPECT_EQ(qAlpha(out.pixel(0, 0)), border > 0 ? 0 : 255);
        EXPECT_EQ(out.pixelColor(border, border), QColor(Qt::red));
    }
    EXPECT_TRUE(provider.requestImage("ab", nullptr, QSize()).isNull());
    EXPECT_TRUE(provider.requestImage("qr:/no/such/image.png", nullptr, QSize()).isNull());
    // Never on the window's thread; what is no image file gives a null image at once.
    EXPECT_TRUE(provider.flags() & QQmlImageProviderBase::ForceAsynchronousImageLoading);
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(provider.requestImage(QStringLiteral("qr:") + fifo, nullptr, QSize()).isNull());
    EXPECT_TRUE(provider.requestImage(QStringLiteral("qr:") + dir.path(), nullptr, QSize()).isNull());
}

TEST(AppQmlHelpersTest, FrameRectClipboardAndTestController)
{
    WindowFrameRect frame;
    QObject plain;
    EXPECT_EQ(frame.getFrameRect(&plain), QRect(0, 0, 0, 0));
    EXPECT_EQ(frame.getFrameRect(nullptr), QRect(0, 0, 0, 0));
    QWindow window;
    window.setGeometry(10, 20, 300, 200);
    EXPECT_EQ(frame.getFrameRect(&window).size().isEmpty(), false);

    QMLClipboard clipboard;
    clipboard.setText("copied address");
    EXPECT_EQ(clipboard.getText(), "copied address");

    TestController controller;
    QSignalSpy spy(&controller, &TestController::walletHistoryReceived);
    ASSERT_TRUE(QMetaObject::invokeMethod(&controller, "requestToService", Q_ARG(QString, "anything"),
                                          Q_ARG(QVariant, 1), Q_ARG(QVariant, "two")));
    controller.requestToService("other");
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).value<QList<QObject*>>().isEmpty());
}
