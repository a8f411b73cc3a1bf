// The local node's configuration values that the master-node screens show per network: the
// reward address, the signing certificate and the node's role. Reading them may run the node's
// configuration tool, so the screens read them on the thread pool.
#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace Zyr::vorteline_node {
class IVortelineNode;
}

class ZyrGetConfigData {
public:
    // "rewardWalletAddress" (tessal / fee_addr), "certName" (tessal / blocks-sign-cert) and
    // "nodeRole" (general / node-role) of the network's configuration; an empty text where
    // the configuration has no value or there is no node.
    static QVariantMap getMasterNodeData(Zyr::vorteline_node::IVortelineNode* node, const QString& network);

    // Reads the values of every network on the thread pool and calls done with them (network
    // to values) on the main thread, only while the receiver (a main-thread object) exists.
    static void readOnPool(std::shared_ptr<Zyr::vorteline_node::IVortelineNode> node, const QStringList& networks,
                           QObject* receiver, std::function<void(QMap<QString, QVariantMap>)> done);
};
