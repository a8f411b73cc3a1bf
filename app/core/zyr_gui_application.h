// The program's toolkit application: owns the QML engine, the translator and the image
// provider, publishes a few constants to QML, loads "qrc:/main.qml", keeps the interface
// layout ("horizontal" or "vertical") and computes the window scale from the screen.
//
// Every scale moves in steps of 0.25 between 0.75 and 1.75; the chosen scale is stored
// under "window_scale" and published to QML as "pt". Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

class QQmlComponent;

class QMLTranslator;

class ZyrGuiApplication : public QApplication {
    Q_OBJECT
    Q_PROPERTY(QString guiMode READ getGuiMode WRITE setGuiMode NOTIFY guiModeChanged)
    Q_PROPERTY(float scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)
    Q_PROPERTY(float scaleFactorBase READ scaleFactorBase NOTIFY scaleFactorBaseChanged)
    Q_PROPERTY(float scaleFactorMin READ scaleFactorMin NOTIFY scaleFactorMinChanged)
    Q_PROPERTY(float scaleFactorMax READ scaleFactorMax NOTIFY scaleFactorMaxChanged)
    Q_PROPERTY(float maxScreenScale READ maxScreenScale NOTIFY maxScreenScaleChanged)
    Q_PROPERTY(bool isFirstStart READ isFirstStart NOTIFY isFirstStartChanged)

public:
    // The Qt Quick Controls style the constructor chooses (resources/style/ZyrStyle).
    static constexpr const char* kControlsStyle = "ZyrStyle";

    ZyrGuiApplication(int& argc, char** argv);
    ~ZyrGuiApplication() override;

    QQmlApplicationEngine* qmlEngine() { ZYR_ASSERT_MAIN_THREAD(); return &m_engine; }
    QMLTranslator* translator() const { ZYR_ASSERT_MAIN_THREAD(); return m_translator; }
    QUrl mainUrl() const { ZYR_ASSERT_MAIN_THREAD(); return m_mainUrl; }

    QString getGuiMode() const { ZYR_ASSERT_MAIN_THREAD(); return m_guiMode; }
    void setGuiMode(QString mode);
    void setScaleFactor(double value);

    float scaleFactor() const { ZYR_ASSERT_MAIN_THREAD(); return m_scaleFactor; }
    float scaleFactorBase() const { ZYR_ASSERT_MAIN_THREAD(); return m_scaleFactorBase; }
    float scaleFactorMin() const { ZYR_ASSERT_MAIN_THREAD(); return m_scaleFactorMin; }
    float scaleFactorMax() const { ZYR_ASSERT_MAIN_THREAD(); return m_scaleFactorMax; }
    float maxScreenScale() const { ZYR_ASSERT_MAIN_THREAD(); return m_maxScreenScale; }
    bool isFirstStart() const { ZYR_ASSERT_MAIN_THREAD(); return m_isFirstStart; }
    QSize defaultWindowSize() const { ZYR_ASSERT_MAIN_THREAD(); return {m_defaultWidth, m_defaultHeight}; }
    QSize minimumWindowSize() const { ZYR_ASSERT_MAIN_THREAD(); return {m_minWidth, m_minHeight}; }

    Q_INVOKABLE void initEngine();
    Q_INVOKABLE void deinitEngine();
    Q_INVOKABLE void reloadEngine();
    Q_INVOKABLE void calculateScaleFactor();
    Q_INVOKABLE double scale(double value);
    Q_INVOKABLE void resetScaleFactor();
    Q_INVOKABLE void initSizeWindow();
    void updateMaxScreenScale();

    // Loads another main file the way initEngine loads "qrc:/main.qml" (for tests).
    void initEngineWith(const QUrl& url);
    // Starts reading "qrc:/main.qml" and its imports on the engine's loader thread, so that
    // initEngine, called after the rest of the start-up, finds them read.
    void prepareMainWindow();

    // Scale arithmetic, exposed for tests.
    static double roundQuarter(double x);
    static double floorQuarter(double x);
    // The scale computed from the screen: dots per inch and available size against the
    // minimum window size, within [minScale, min(maxScale, available scale)].
    static double computeScale(double dpi, double availWidth, double availHeight, int minWidth, int minHeight,
                               double minScale, double maxScale);
    // The usable saved scale, or 0 when it is below the minimum (compute instead). A saved
    // scale the screen holds is used as it stands, also one off the quarter steps (the fitted
    // scale of a screen lower than the window, which the first start saved); one above the
    // screen's limit becomes the largest quarter within it, or, where no quarter of 1 or more
    // fits, the limit itself (the window fitted to the screen, as at a first start).
    static double clampSavedScale(double saved, double screenLimit, double minScale, double maxScale);
    // The layout of a first start (no layout saved) on a screen of that available size: the
    // compact one on a screen taller than wide where the desktop layout (1280 x 720) would be
    // drawn below the smallest scale; the desktop one otherwise.
    static QString firstStartLayout(double availWidth, double availHeight, double minScale);

signals:
    void guiModeChanged();
    void scaleFactorChanged();
    void scaleFactorBaseChanged();
    void scaleFactorMinChanged();
    void scaleFactorMaxChanged();
    void maxScreenScaleChanged();
    void isFirstStartChanged();
    void closeApp();

private:
    void publishScale();
    void storeScale();

    QQmlApplicationEngine m_engine;
    QMLTranslator* m_translator = nullptr;
    QUrl m_mainUrl;
    QString m_guiMode = QStringLiteral("horizontal");
    int m_defaultWidth = 1280;
    int m_defaultHeight = 720;
    int m_minWidth = 1280;
    int m_minHeight = 720;
    float m_scaleFactor = 1.0f;
    // The program font's size at scale 1 (publishScale), in pixels or in points as it was given.
    double m_baseFontSize = 0.0;
    bool m_baseFontInPixels = false;
    float m_scaleFactorBase = 1.0f;
    const float m_scaleFactorMin = 0.75f;
    const float m_scaleFactorMax = 1.75f;
    float m_maxScreenScale = 1.75f;
    bool m_isFirstStart = true;
    bool m_engineTornDown = false;
    QString m_startLanguage;  // the interface language read at start
    QQmlComponent* m_preparedMain = nullptr;  // the main file read ahead, until it loads
};
