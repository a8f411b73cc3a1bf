// The fee reply; the reading itself is NetworkSpace::readFee (network_readers.cpp).
#include "app/requests/fee_response.h"

NetworkSpace::FeeInfoStruct ZyrFeeResponse::getFee(const std::map<std::string, std::string>& params,
                                                   std::string* error)
{
    const auto [result, replyError] = getJsonResultDoc(requestToNode(params), "get fee");
    return NetworkSpace::readFee(result, replyError, error);
}

ZyrFeeLookup ZyrFeeResponse::feeLookup()
{
    return [](const std::map<std::string, std::string>& params, ZyrFeeSummary& out) {
        const NetworkSpace::FeeInfoStruct fee = ZyrFeeResponse().getFee(params);
        if (fee.netFeeAddr.empty() && fee.netFeeTicker.empty())
            return false;
        out.netFeeBalance = fee.netFeeMivanto;
        out.netFeeAddress = fee.netFeeAddr;
        out.tokenNative = fee.validatorFeeToken;
        const auto median = fee.validatorFees.find("median");
        out.medianValidatorBalance = median != fee.validatorFees.end() ? median->second.feeMivanto : std::string();
        return true;
    };
}
