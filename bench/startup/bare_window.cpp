// The peer of the start-up benchmark: the least Qt Quick program that shows a window of the
// wallet's size with a text, timed by the same probe as the wallet.
#include "app/core/zyr_startup_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char** argv)
{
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
