// The Web3 module ("web3Module"). For now it carries its base, the connection-proposal
// signal the main window answers and the two answers; the local server and its sessions
// come with the Web3 subsystem, so no proposal is pending yet and an answer to an unknown
// proposal is only logged.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/web3/zyr_web3_method.h"

#include <QVariantMap>

namespace Web3 {

class ZyrModuleWeb3 : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleWeb3(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}
    Q_INVOKABLE void approveProposal(const QString& id);
    Q_INVOKABLE void rejectProposal(const QString& id);

signals:
    // {"id", "peerName", "peerUrl", "peerDescription", "pKeyHashCert", "allowedMethods", "lifetimeDays"}
    void proposalReceived(const QVariantMap& info);
    void proposalAnswered(const QString& id, bool approved);
};

}  // namespace Web3
