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

}  // namespace Web3
