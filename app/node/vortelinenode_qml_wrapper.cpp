// QML wrapper of the local node; see vortelinenode_qml_wrapper.h.
#include "app/node/vortelinenode_qml_wrapper.h"

#include "app/node/vorteline_node.h"
#include "app/node/zyr_node_mode.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

VortelineNodeQmlWrapper::VortelineNodeQmlWrapper(QQmlEngine* engine, QObject* parent) : QObject(parent)
{
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("vortelineNodeWrapper"), this);
    connect(&m_watcher, &QFutureWatcher<QPair<bool, bool>>::finished, this, [this]() {
        const auto state = m_watcher.result();
        if (state.first != m_installed) {
            m_installed = state.first;
            emit nodeInstalledChange();
        }
        if (state.second != m_running) {
            m_running = state.second;
            emit nodeRunningChange();
        }
    });
    m_timer.setInterval(5000);
    connect(&m_timer, &QTimer::timeout, this, &VortelineNodeQmlWrapper::refresh);
    m_timer.start();
    refresh();
}

VortelineNodeQmlWrapper::~VortelineNodeQmlWrapper()
{
    m_timer.stop();
    m_watcher.waitForFinished();
}

void VortelineNodeQmlWrapper::refresh()
{
    if (m_watcher.isRunning())
        return;
    m_watcher.setFuture(QtConcurrent::run([]() {
        auto node = Zyr::vorteline_node::getVortelineNodeInterface("local");
        if (!node)
            return qMakePair(false, false);
        const bool installed = node->nodeInstalled();
        return qMakePair(installed, installed && node->nodeRunning());
    }));
}

void VortelineNodeQmlWrapper::configCommand(const QString& command)
{
    const std::string text = command.toStdString();
    const std::string url =
        ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? std::string("local") : ZyrNodeMode::getRPCAddress();
    (void)QtConcurrent::run([text, url]() {
        if (auto node = Zyr::vorteline_node::getVortelineNodeInterface(url))
            node->configCommand(text);
    });
}
