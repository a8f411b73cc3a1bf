/*
 * Reads three configuration values per network, on the calling thread or as one batch on the
 * global pool. The batch builds its whole map on the worker, then queues a single delivery to the
 * application object's thread.
 */
#include "app/ui/master_node/zyr_get_config_data.h"

#include "app/node/vorteline_node.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

QVariantMap ZyrGetConfigData::getMasterNodeData(Zyr::vorteline_node::IVortelineNode* node, const QString& network)
{
    // Without a node the map still carries its three keys, so merging it blanks those fields
    // rather than leaving them.
    auto value = [&](const char* section, const char* key) {
        return node ? QString::fromStdString(node->configValue(network.toStdString(), section, key)) : QString();
    };
    return {{QStringLiteral("rewardWalletAddress"), value("tessal", "fee_addr")},
            {QStringLiteral("certName"), value("tessal", "blocks-sign-cert")},
            {QStringLiteral("nodeRole"), value("general", "node-role")}};
}

void ZyrGetConfigData::readOnPool(std::shared_ptr<Zyr::vorteline_node::IVortelineNode> node,
                                  const QStringList& networks, QObject* receiver,
                                  std::function<void(QMap<QString, QVariantMap>)> done)
{
    QPointer<QObject> guarded(receiver);
    // Capturing the shared pointer keeps the node alive until the job has read every network.
    QThreadPool::globalInstance()->start([node = std::move(node), networks, guarded, done = std::move(done)] {
        QMap<QString, QVariantMap> values;
        for (const QString& network : networks)
            values.insert(network, getMasterNodeData(node.get(), network));
        // The receiver is checked on the main thread, where it lives and may be destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guarded, done, values] {
                if (guarded)
                    done(values);
            },
            Qt::QueuedConnection);
    });
}
