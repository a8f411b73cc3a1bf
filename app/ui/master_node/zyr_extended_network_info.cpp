/*
 * Fills one network record in two steps: the constructor copies the status part, then addStakeData
 * lays maps of collected values over the rest. A table of key and member pointer pairs drives the
 * merge, which ties the maps' spellings to fields in one place. Because a map touches just the
 * fields whose keys it holds, maps from several sources can be applied one after another, the
 * later one winning where they share a key.
 */
#include "app/ui/master_node/zyr_extended_network_info.h"

// Members left out of this list take their header defaults, so a record built anew from status
// holds no stake data until addStakeData runs again.
ZyrExtendedNetworkInfo::ZyrExtendedNetworkInfo(const NetworkInfo& info)
    : networkName(info.networkName),
      networkState(info.networkState),
      targetState(info.targetState),
      address(info.address),
      activeLinksCount(info.activeLinksCount),
      linksCount(info.linksCount),
      syncPercent(info.syncPercent),
      displayNetworkState(info.displayNetworkState),
      displayTargetState(info.displayTargetState)
{
}

// A new text field needs one row in the table; a key without a row is passed over silently.
void ZyrExtendedNetworkInfo::addStakeData(const QVariantMap& data)
{
    // The key-list spellings with blanks are the ones the wallet's key-list command delivers.
    static const std::pair<const char*, QString ZyrExtendedNetworkInfo::*> kKeys[] = {
        {"effective value", &ZyrExtendedNetworkInfo::effectiveValue},
        {"pKey hash", &ZyrExtendedNetworkInfo::pKeyHash},
        {"related weight", &ZyrExtendedNetworkInfo::relatedWeight},
        {"sovereign addr", &ZyrExtendedNetworkInfo::sovereignAddr},
        {"sovereign tax", &ZyrExtendedNetworkInfo::sovereignTax},
        {"active", &ZyrExtendedNetworkInfo::active},
        {"stake value", &ZyrExtendedNetworkInfo::stakeValue},
        {"tx_hash", &ZyrExtendedNetworkInfo::txHash},
        {"nodeIp", &ZyrExtendedNetworkInfo::nodeIp},
        {"nodePort", &ZyrExtendedNetworkInfo::nodePort},
        {"blocksCount", &ZyrExtendedNetworkInfo::blocksCount},
        {"totalBlocks", &ZyrExtendedNetworkInfo::totalBlocks},
        {"reward_coins_total", &ZyrExtendedNetworkInfo::rewardCoinsTotal},
        {"rewardWalletAddress", &ZyrExtendedNetworkInfo::rewardWalletAddress},
        {"certName", &ZyrExtendedNetworkInfo::certName},
        {"nodeRole", &ZyrExtendedNetworkInfo::nodeRole},
        {"tx_created", &ZyrExtendedNetworkInfo::txCreated},
        {"token_ticker", &ZyrExtendedNetworkInfo::tokenTicker},
        {"first_transaction", &ZyrExtendedNetworkInfo::firstTransaction},
        {"ret_code_str", &ZyrExtendedNetworkInfo::retCodeStr},
        {"ret_code", &ZyrExtendedNetworkInfo::retCode},
        {"action", &ZyrExtendedNetworkInfo::action},
        {"coins", &ZyrExtendedNetworkInfo::coins},
        {"signer_node_addr", &ZyrExtendedNetworkInfo::signerNodeAddr},
        {"signing_addr", &ZyrExtendedNetworkInfo::signingAddr},
        {"public_key_hash", &ZyrExtendedNetworkInfo::publicKeyHash},
        {"sender_addr", &ZyrExtendedNetworkInfo::senderAddr},
        {"sign_type", &ZyrExtendedNetworkInfo::signType},
        {"auto_online", &ZyrExtendedNetworkInfo::autoOnline},
        {"auto_proc", &ZyrExtendedNetworkInfo::autoProc},
        {"auto_update", &ZyrExtendedNetworkInfo::autoUpdate},
        {"data_signed", &ZyrExtendedNetworkInfo::dataSigned},
        {"found_cert", &ZyrExtendedNetworkInfo::certFound},
        {"order", &ZyrExtendedNetworkInfo::order},
        {"sign_correct", &ZyrExtendedNetworkInfo::signCorrect},
        {"summary", &ZyrExtendedNetworkInfo::summary},
        {"version", &ZyrExtendedNetworkInfo::version},
    };
    for (const auto& [key, field] : kKeys) {
        // The match is exact, case and blanks included: "pKey hash" and "public_key_hash" fill
        // different fields.
        const auto it = data.constFind(QLatin1String(key));
        // Skipping keeps what an earlier merge left; a key present with an empty value does
        // overwrite it.
        if (it == data.constEnd())
            continue;
        // Going through toInt turns text such as "n/a" into "0", while the same text under
        // "totalBlocks" would stay "n/a".
        if (field == &ZyrExtendedNetworkInfo::blocksCount)
            this->*field = QString::number(it->toInt());
        else
            this->*field = it->toString();
    }
}
