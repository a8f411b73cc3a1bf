// The peers of the start-up benchmark: the least Qt Quick program that shows a window of the
// wallet's size with a text, timed by the same probe as the wallet. Built twice: as it is
// (bench_startup_bare), and preparing the web pages' engine before the application object
// the way the wallet does (bench_startup_bare_web, ZYR_BARE_WEB_SETUP): shared OpenGL
// contexts and Qt Quick on OpenGL, which the wallet's chart needs and a bare window does not.
#include "app/core/zyr_startup_probe.h"
#if defined(ZYR_BARE_WEB_SETUP)
#include "app/ui/common/zyr_web_engine_setup.h"
#endif

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char** argv)
{
#if defined(ZYR_BARE_WEB_SETUP)
    zyrPrepareWebEngine();
#endif
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window { width: 1280; height: 720; visible: true; color: "#1d2130"
    Text { anchors.centerIn: parent; text: "Vorteline"; color: "white"; font.pixelSize: 24 } })");
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, []() {
        static bool done = false;
        if (done)
            return;
        done = true;
        zyr_startup_probe_report();
        QCoreApplication::exit(0);
    }, Qt::QueuedConnection);
    return app.exec();
}
