// QML wrapper of the node; see vortelinenode_qml_wrapper.h.
#include "app/node/vortelinenode_qml_wrapper.h"

#include "app/node/vorteline_node.h"
#include "app/node/zyr_node_mode.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThreadPool>

#include <utility>

namespace {

std::shared_ptr<Zyr::vorteline_node::IVortelineNode> s_currentNode()
{
    const std::string key =
        ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? std::string("local") : ZyrNodeMode::getRPCAddress();
    return Zyr::vorteline_node::getVortelineNodeInterface(key);
}

}  // namespace

VortelineNodeQmlWrapper::VortelineNodeQmlWrapper(QQmlEngine* engine, QObject* parent) : QObject(parent)
{
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("vortelineNodeWrapper"), this);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &VortelineNodeQmlWrapper::refresh);
    m_timer->start(kRefreshMs);
}

VortelineNodeQmlWrapper::~VortelineNodeQmlWrapper() = default;

void VortelineNodeQmlWrapper::refresh()
{
    if (m_busy.exchange(true)) {
        m_refreshAgain = true;  // the refresh in flight may have read before the change asked for
        return;
    }
    // The wrapper is looked at on the main thread only: it may go while the worker runs.
    QPointer<VortelineNodeQmlWrapper> self(this);
    QThreadPool::globalInstance()->start([self]() {
        const auto node = s_currentNode();
        bool installed = false, loaded = false, running = false;
        QString version;
        if (node) {
            installed = node->nodeInstalled();
            loaded = node->nodeServiceLoaded();
            running = node->nodeRunningNow();
            version = QString::fromStdString(node->nodeVersion().second);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, installed, loaded, running, version]() {
                if (self)
                    self->applyResult(installed, loaded, running, version);
            },
            Qt::QueuedConnection);
    });
}

void VortelineNodeQmlWrapper::applyResult(bool installed, bool serviceLoaded, bool running, const QString& version)
{
    bool changed = false;
    if (installed != m_installed) {
        m_installed = installed;
        changed = true;
        emit nodeInstalledChange();
    }
    if (serviceLoaded != m_serviceLoaded) {
        m_serviceLoaded = serviceLoaded;
        changed = true;
        emit nodeServiceLoadedChange();
    }
    if (running != m_running) {
        m_running = running;
        changed = true;
        emit nodeRunningChange();
    }
    if (version != m_version) {
        m_version = version;
        changed = true;
        emit nodeVersionChange();
    }
    if (changed)
        emit signalServiceLoadedChange();
    m_busy = false;
    if (std::exchange(m_refreshAgain, false))
        refresh();
}

void VortelineNodeQmlWrapper::configCommand(const std::string& args)
{
    // A service command changes what the next refresh reads: that refresh follows at once.
    QPointer<VortelineNodeQmlWrapper> self(this);
    QThreadPool::globalInstance()->start([self, args]() {
        if (const auto node = s_currentNode())
            node->configCommand(args);
        if (self)
            QMetaObject::invokeMethod(
                self.data(), [self]() { if (self) self->refresh(); }, Qt::QueuedConnection);
    });
}

void VortelineNodeQmlWrapper::enableNodeService()
{
    configCommand("-e service enable");
}

void VortelineNodeQmlWrapper::disableNodeService()
{
    configCommand("-e service disable");
}

void VortelineNodeQmlWrapper::startNode()
{
    configCommand("-e service start");
}

void VortelineNodeQmlWrapper::stopNode()
{
    configCommand("-e service stop");
}
