// GUI application, QML engine and window scale; see zyr_gui_application.h.
#include "app/core/zyr_gui_application.h"

#include "app/core/zyr_accessible_cover.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_first_frame.h"
#include "app/core/zyr_keyboard_buttons.h"
#include "app/core/zyr_tab_order.h"
#include "app/core/zyr_tip_pointer.h"
#include "app/core/qml_helpers.h"

#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const char CURRENT_OS[] = "win";
const int OS_WIN_FLAG = 1;

QVariant s_readSetting(const char* key, const QVariant& fallback)
{
    ConfigDataManger config;
    return config.settings->value(QString::fromLatin1(key), fallback);
}

void s_writeSetting(const char* key, const QVariant& value)
{
    ConfigDataManger config;
    config.settings->setValue(QString::fromLatin1(key), value);
}

// A setting the start-up writes (the window scale at every start, the layout at the first):
// the save syncs the file to disk, which the first frame need not wait for; until then no
// one reads it back. Later writes go at once.
void s_writeSettingAfterFrame(QObject* context, const char* key, const QVariant& value)
{
    ZyrFirstFrame::whenShown(context, [key, value]() { s_writeSetting(key, value); });
}

}  // namespace

ZyrGuiApplication::ZyrGuiApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The controls' style, before any QML is loaded: Fusion, with the program's own button
    // (resources/style/ZyrStyle). Every engine of the process takes it, the tests' too.
    QQuickStyle::setStyle(QString::fromLatin1(kControlsStyle));
    // The toolkit's dialogs (its message dialog; the file and folder pickers are the wallet's
    // own) pick their forms by file selector, and the style's name selects none for ours: the
    // plain forms then draw, e.g., a file dialog's path bar white on a white strip. The Fusion
    // forms, which the style is built on, follow the palette.
    m_engine.setExtraFileSelectors({QStringLiteral("Fusion")});
    m_translator = new QMLTranslator(&m_engine, this);
    ZyrKeyboardButtons::install(this);
    ZyrTipPointer::registerQmlType();  // the style's tooltips read it

    setOrganizationName(QStringLiteral("Vorteline Network"));
    setOrganizationDomain(QStringLiteral("vorteline.network"));
    setApplicationName(QStringLiteral("Vorteline-Wallet"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/appIcons/icon_win32.ico")));

    m_startLanguage = s_readSetting(Zyr::SettingsKeys::CURRENT_LANGUAGE, QStringLiteral("en")).toString();
    m_translator->setLanguage(m_startLanguage);

    m_engine.addImageProvider(QStringLiteral("resize"), new ResizeImageProvider());
    qmlRegisterType<WindowFrameRect>("windowframerect", 1, 0, "WindowFrameRect");
    qmlRegisterSingletonType<ZyrTabOrder>("ZyrTabOrder", 1, 0, "ZyrTabOrder",  // lists whose rows Tab goes through
                                          [](QQmlEngine*, QJSEngine*) -> QObject* { return new ZyrTabOrder; });

    QQmlContext* root = m_engine.rootContext();
    root->setContextProperty(QStringLiteral("guiApp"), this);
    root->setContextProperty(QStringLiteral("translator"), m_translator);
    root->setContextProperty(QStringLiteral("CURRENT_OS"), QString::fromLatin1(CURRENT_OS));
    root->setContextProperty(QStringLiteral("OS_WIN_FLAG"), OS_WIN_FLAG);
    root->setContextProperty(QStringLiteral("pt"), static_cast<double>(m_scaleFactor));
    root->setContextProperty(QStringLiteral("SAFE_AREA_TOP"), 0);

    qmlRegisterType<QMLClipboard>("qmlclipboard", 1, 0, "QMLClipboard");
}

ZyrGuiApplication::~ZyrGuiApplication()
{
    deinitEngine();
    processEvents();
}

static QUrl s_mainWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/main.qml"));
}

void ZyrGuiApplication::initEngine()
{
    ZYR_ASSERT_MAIN_THREAD();
    initEngineWith(s_mainWindowUrl());
}

void ZyrGuiApplication::prepareMainWindow()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Only the file and its imports (the controls' plugins, most of the window's load):
    // nothing is created, nothing of the context is read. The synchronous load that follows
    // waits for this one and takes its result.
    if (!m_preparedMain)
        m_preparedMain = new QQmlComponent(&m_engine, s_mainWindowUrl(), QQmlComponent::Asynchronous, this);
}

// The desktop layout's smallest window at the scale 1.
static constexpr int kDesktopWidth = 1280;
static constexpr int kDesktopHeight = 720;

static void s_useFallbackFonts(const QString& family);

// The interface font, embedded with the interface (":/fonts/"), becomes the program's
// font so every text uses it; a program without the embedded files keeps the system font.
// The fallbacks (Cyrillic, Chinese; the Chinese one alone is a third of the fonts' time)
// wait for the first frame when the interface is in English, whose splash Quicksand draws
// whole; the layout, the first text that may need them, loads after that.
static void s_useInterfaceFont(QObject* context, bool fallbacksAfterFrame)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QString family;
    for (const char* weight : {"Regular", "Medium", "Bold"}) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Quicksand-%1.ttf").arg(QLatin1String(weight)));
        if (id >= 0 && family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (family.isEmpty())
        return;
    if (!fallbacksAfterFrame) {
        s_useFallbackFonts(family);
        return;
    }
    // The splash's texts take the program's font: Quicksand from the first frame on.
    QFont font = QGuiApplication::font();
    font.setFamilies(QStringList{family});
    QGuiApplication::setFont(font);
    ZyrFirstFrame::whenShown(context, [family]() { s_useFallbackFonts(family); });
}

static void s_useFallbackFonts(const QString& family)
{
    // Where Quicksand has no glyph (Cyrillic, Chinese), these draw it rather than whatever
    // system font the platform would pick.
    QStringList fallbacks;
    for (const char* file : {"Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf", "wqy-microhei.ttc"}) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(file));
        if (id < 0)
            continue;
        const QString name = QFontDatabase::applicationFontFamilies(id).value(0);
        if (!name.isEmpty() && !fallbacks.contains(name))
            fallbacks << name;
    }
    if (!fallbacks.isEmpty())
        QFont::insertSubstitutions(family, fallbacks);
    QFont font = QGuiApplication::font();
    font.setFamilies(QStringList{family} + fallbacks);
    QGuiApplication::setFont(font);
}

void ZyrGuiApplication::initEngineWith(const QUrl& url)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Before the window is made: its items' interfaces are made (and kept) as they are created.
    ZyrAccessibleCover::install();
    s_useInterfaceFont(this, m_startLanguage == QLatin1String(QMLTranslator::kSourceLanguage));
    qDebug() << "ZyrApplication" << "currentLanguageName" << m_translator->getLanguage();
    m_mainUrl = url;
    setGuiMode(s_readSetting(Zyr::SettingsKeys::GUI_MODE, QString()).toString());

    const QUrl mainUrl = m_mainUrl;
    connect(
        &m_engine, &QQmlApplicationEngine::objectCreated, this,
        [mainUrl](QObject* obj, const QUrl& objUrl) {
            if (!obj && objUrl == mainUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    m_engine.load(m_mainUrl);
    delete m_preparedMain;
    m_preparedMain = nullptr;
    const QList<QObject*> roots = m_engine.rootObjects();
    ZyrFirstFrame::watch(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.last()));

    m_isFirstStart = false;
    emit isFirstStartChanged();
    emit guiModeChanged();
}

void ZyrGuiApplication::setGuiMode(QString mode)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (mode.isEmpty()) {
        // A phone-shaped screen (369 x 800) drew the desktop layout squeezed into 369 x 208,
        // every text a few pixels high: a first start there opens in the compact layout.
        const QScreen* screen = primaryScreen();
        const QRect avail = screen ? screen->availableGeometry() : QRect();
        m_guiMode = avail.isEmpty() ? QStringLiteral("horizontal")
                                    : firstStartLayout(avail.width(), avail.height(), m_scaleFactorMin);
        if (m_guiMode != QLatin1String("horizontal"))
            qDebug() << "First start on a narrow screen" << avail.width() << "x" << avail.height()
                     << ": the compact layout";
        s_writeSettingAfterFrame(this, Zyr::SettingsKeys::GUI_MODE, m_guiMode);
    } else if ((mode == QLatin1String("horizontal") || mode == QLatin1String("vertical")) && mode != m_guiMode) {
        m_guiMode = mode;
        s_writeSetting(Zyr::SettingsKeys::GUI_MODE, m_guiMode);
    }
    initSizeWindow();
    emit guiModeChanged();
}

void ZyrGuiApplication::initSizeWindow()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_guiMode == QLatin1String("vertical")) {
        m_defaultWidth = m_minWidth = 375;
        m_defaultHeight = m_minHeight = 812;
    } else {
        m_defaultWidth = m_minWidth = kDesktopWidth;
        m_defaultHeight = m_minHeight = kDesktopHeight;
    }
    QQmlContext* root = m_engine.rootContext();
    root->setContextProperty(QStringLiteral("MIN_WIDTH"), m_minWidth);
    root->setContextProperty(QStringLiteral("MIN_HEIGHT"), m_minHeight);
    root->setContextProperty(QStringLiteral("MAX_WIDTH"), m_minWidth);
    root->setContextProperty(QStringLiteral("MAX_HEIGHT"), m_minHeight);
    root->setContextProperty(QStringLiteral("DEFAULT_WIDTH"), m_defaultWidth);
    root->setContextProperty(QStringLiteral("DEFAULT_HEIGHT"), m_defaultHeight);
    calculateScaleFactor();
}

double ZyrGuiApplication::roundQuarter(double x)
{
    return std::round(x * 4.0) / 4.0;
}

double ZyrGuiApplication::floorQuarter(double x)
{
    return std::floor(x * 4.0) / 4.0;
}

double ZyrGuiApplication::computeScale(double dpi, double availWidth, double availHeight, int minWidth,
                                       int minHeight, double minScale, double maxScale)
{
    const double dpiScale = dpi >= 160.0 ? dpi / 160.0 : 1.0;
    const double available = std::min(availHeight / minHeight, availWidth / minWidth);
    const double cap = std::min(maxScale, available);
    double s = std::max(minScale, dpiScale);
    if (s > cap)
        s = cap;
    s = roundQuarter(s);
    s = std::max(s, minScale);
    return std::min(s, cap);
}

double ZyrGuiApplication::clampSavedScale(double saved, double screenLimit, double minScale, double maxScale)
{
    if (saved < minScale)
        return 0.0;
    const double limit = std::min(screenLimit, maxScale);
    // The saved value went through a float: a scale fitted to this screen reads back a hair
    // above the limit computed again in double.
    if (saved <= limit + 1e-6)
        return std::min(saved, maxScale);
    const double quarter = floorQuarter(limit);
    if (quarter >= 1.0)
        return quarter;
    return std::max(minScale, limit);
}

QString ZyrGuiApplication::firstStartLayout(double availWidth, double availHeight, double minScale)
{
    const double desktop = std::min(availWidth / kDesktopWidth, availHeight / kDesktopHeight);
    return availWidth < availHeight && desktop < minScale ? QStringLiteral("vertical") : QStringLiteral("horizontal");
}

void ZyrGuiApplication::publishScale()
{
    // Every closed popup is resized by the new scale: its layouts first let go of children
    // removed while it had no window.
    zyr_settle_windowless_layouts(&m_engine);
    m_engine.rootContext()->setContextProperty(QStringLiteral("pt"), static_cast<double>(m_scaleFactor));
    // Texts that set no size of their own draw in the program's font: it takes the same
    // scale, so they grow with everything else (its size at 1x is taken once, at the first
    // call). A layout made after this (the first one, and every swap of layouts, which
    // computes the scale again) is drawn in it.
    QFont font = QGuiApplication::font();
    if (m_baseFontSize <= 0.0) {
        m_baseFontInPixels = font.pixelSize() > 0;
        m_baseFontSize = m_baseFontInPixels ? font.pixelSize() : font.pointSizeF();
        if (m_baseFontSize <= 0.0)
            return;
    }
    const double size = m_baseFontSize * static_cast<double>(m_scaleFactor);
    if (m_baseFontInPixels)
        font.setPixelSize(std::max(1, int(std::lround(size))));
    else
        font.setPointSizeF(size);
    if (font != QGuiApplication::font())
        QGuiApplication::setFont(font);
}

void ZyrGuiApplication::storeScale()
{
    s_writeSettingAfterFrame(this, Zyr::SettingsKeys::WINDOW_SCALE, static_cast<double>(m_scaleFactor));
}

void ZyrGuiApplication::calculateScaleFactor()
{
    ZYR_ASSERT_MAIN_THREAD();
    QScreen* screen = primaryScreen();
    if (!screen) {
        qWarning() << "No primary screen found!";
        m_scaleFactor = m_scaleFactorBase = 1.0f;
        publishScale();
        emit scaleFactorBaseChanged();
        emit scaleFactorChanged();
        return;
    }
    connect(screen, &QScreen::geometryChanged, this, &ZyrGuiApplication::updateMaxScreenScale, Qt::UniqueConnection);
    updateMaxScreenScale();

    const QRect avail = screen->availableGeometry();
    const double dpi = screen->logicalDotsPerInch();
    qDebug() << "DPI:" << dpi << "Screen:" << avail.width() << "x" << avail.height() << "MinWindow:" << m_minWidth
             << "x" << m_minHeight;
    if (dpi >= 160.0)
        qDebug() << "DPI base scale:" << dpi / 160.0;
    const double available =
        std::min(double(avail.height()) / m_minHeight, double(avail.width()) / m_minWidth);
    qDebug() << "Max available scale:" << available;
    qDebug() << "Max screen scale:" << m_maxScreenScale;

    const double computed =
        computeScale(dpi, avail.width(), avail.height(), m_minWidth, m_minHeight, m_scaleFactorMin, m_scaleFactorMax);
    // Read as stored: a fitted scale off the quarter steps (0.985 on a screen 800 high in the
    // compact layout) rounded up would exceed the screen and be clamped far below it.
    const double saved = s_readSetting(Zyr::SettingsKeys::WINDOW_SCALE, 0).toDouble();
    double result = 0.0;
    if (computed < m_scaleFactorMin) {
        // A screen too small for the window at the smallest scale: the window is fitted to it
        // at every start (a saved 0.625 read back as 0.75 made a window wider than its content).
        result = computed;
        qDebug() << "Screen below the smallest scale, fitted scaleFactor:" << result;
    } else if (saved > 0.0) {
        result = clampSavedScale(saved, m_maxScreenScale, m_scaleFactorMin, m_scaleFactorMax);
        if (result == saved)
            qDebug() << "Using saved scaleFactor:" << saved;
        else if (result > 0.0)
            qDebug() << "Saved scale" << saved << "exceeds screen limit, clamped to:" << result;
    }
    if (result <= 0.0) {
        result = computed;
        qDebug() << "Calculated scaleFactor:" << result;
    }

    m_scaleFactor = static_cast<float>(result);
    storeScale();
    qDebug() << "Final window_scale:" << result;
    publishScale();
    emit scaleFactorChanged();

    if (m_isFirstStart) {
        m_scaleFactorBase = static_cast<float>(computed);
        emit scaleFactorBaseChanged();
    }
}

void ZyrGuiApplication::updateMaxScreenScale()
{
    ZYR_ASSERT_MAIN_THREAD();
    QScreen* screen = primaryScreen();
    if (!screen) {
        qWarning() << "No primary screen found for maxScreenScale!";
        return;
    }
    const QRect avail = screen->availableGeometry();
    const float limit = static_cast<float>(
        std::min(double(avail.height()) / m_defaultHeight, double(avail.width()) / m_defaultWidth));
    if (limit != m_maxScreenScale) {
        m_maxScreenScale = limit;
        qDebug() << "maxScreenScale updated:" << limit;
        emit maxScreenScaleChanged();
    }
}

void ZyrGuiApplication::setScaleFactor(double value)
{
    ZYR_ASSERT_MAIN_THREAD();
    const double s = std::clamp(roundQuarter(value), double(m_scaleFactorMin), double(m_scaleFactorMax));
    if (static_cast<float>(s) == m_scaleFactor)
        return;
    m_scaleFactor = static_cast<float>(s);
    storeScale();
    publishScale();
    emit scaleFactorChanged();
}

double ZyrGuiApplication::scale(double value)
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_scaleFactor * value;
}

void ZyrGuiApplication::resetScaleFactor()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_scaleFactor = m_scaleFactorBase;
    storeScale();
    publishScale();
    emit scaleFactorChanged();
}

// An asynchronous loader whose file is still being compiled on the engine's loader thread
// when the engine goes races the engine's own teardown and can crash the closing program
// (the user closing the window during the splash, for one). Asking for the same file
// synchronously makes the loader thread finish it first; a file it already has costs nothing.
static void s_finishPendingLoads(QQmlEngine* engine, const QList<QObject*>& roots)
{
    for (QObject* root : roots) {
        for (QObject* obj : root->findChildren<QObject*>()) {
            if (!obj->inherits("QQuickLoader") || !obj->property("asynchronous").toBool())
                continue;
            const QUrl source = obj->property("source").toUrl();
            if (!source.isEmpty())
                QQmlComponent(engine, source, QQmlComponent::PreferSynchronous);
        }
    }
}

void ZyrGuiApplication::deinitEngine()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_engineTornDown)
        return;
    m_engineTornDown = true;
    try {
        s_finishPendingLoads(&m_engine, m_engine.rootObjects());
        QObject::disconnect(&m_engine, nullptr, nullptr, nullptr);
        const QList<QObject*> roots = m_engine.rootObjects();
        for (QObject* obj : roots) {
            if (auto* window = qobject_cast<QWindow*>(obj)) {
                window->setProperty("visible", false);
                if (window->isVisible())
                    window->hide();
                window->close();
            }
            obj->deleteLater();
        }
        processEvents();
        // The windows go now, not at some later loop level: a window that outlives this
        // leaves the engine's incubation tied to it, and a reloaded interface would then
        // never finish its asynchronous loads.
        sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_engine.clearComponentCache();
        m_engine.collectGarbage();
        processEvents();
    } catch (const std::exception& e) {
        qCritical() << "[ZyrGuiApplication] Exception in deinitEngine():" << e.what();
    } catch (...) {
        qCritical() << "[ZyrGuiApplication] Unknown exception in deinitEngine()";
    }
}

void ZyrGuiApplication::reloadEngine()
{
    ZYR_ASSERT_MAIN_THREAD();
    deinitEngine();
    initEngine();
}
