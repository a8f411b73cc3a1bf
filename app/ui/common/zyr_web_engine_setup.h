// What the web pages' engine (Qt WebEngine, reached through the QtWebEngine QML module) needs
// before the application object exists: OpenGL contexts shared between threads and Qt Quick
// rendering through OpenGL. That is all Qt asks for before the application object; the
// engine's libraries themselves load with the first page that shows web content, so the
// window's first frame does not wait for them (about 28 MB and a third of the start-up).
// QtWebView::initialize() would load them at once; called after the application object it
// only warns ("should be call before"), so it is not called at all.
// Call once, on the main thread, before the QGuiApplication is made.
#pragma once

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

inline void zyrPrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}
