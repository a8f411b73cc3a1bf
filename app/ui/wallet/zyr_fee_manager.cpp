// Fee records; see zyr_fee_manager.h.
#include "app/ui/wallet/zyr_fee_manager.h"

CommonWallet::FeeInfo& ZyrFeeManagerBase::getFee(const QString& network)
{
    return m_fees[network];
}

bool ZyrFeeManagerBase::isFeeNetEmpty(const QString& network)
{
    if (m_fees.isEmpty())
        return true;
    const CommonWallet::FeeInfo& fee = getFee(network);
    return fee.networkFee.isEmpty() || fee.validatorFee.isEmpty();
}

void ZyrFeeManagerBase::clearAndUpdateFee()
{
    m_fees.clear();
    updateFee();
}
