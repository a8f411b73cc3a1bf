// Web3 module; see zyr_module_web3.h.
#include "app/web3/zyr_module_web3.h"

#include <QDebug>

namespace Web3 {

void ZyrModuleWeb3::approveProposal(const QString& id)
{
    qInfo().noquote() << "[ZyrModuleWeb3] No pending proposal" << id << "to approve";
    emit proposalAnswered(id, true);
}

void ZyrModuleWeb3::rejectProposal(const QString& id)
{
    qInfo().noquote() << "[ZyrModuleWeb3] No pending proposal" << id << "to reject";
    emit proposalAnswered(id, false);
}

Web3MethodRegistry* Web3MethodRegistry::instance()
{
    static Web3MethodRegistry s_registry;
    return &s_registry;
}

int Web3MethodRegistry::validateCommandReferences() const
{
    return 0;  // no methods are catalogued yet
}

}  // namespace Web3
