// The names under which the master-node flow keeps the facts of one master node and of the
// registration in progress in its maps (QMap<QString, QVariant>), so that every participant
// spells them the same way. Some values are historic spellings that stored settings rely
// on ("stakeInavalidateHash", "cencelMasterNode"); MASTER_NODE_KEY is no map key but the
// "from" value of a master node's stake order. Constant after start-up; any thread.
#pragma once

#include <QString>

namespace MasterNode {

extern const QString STAKE_HASH_KEY;  // "stakeHash"
extern const QString STAKE_INVALIDATE_HASH_KEY;  // "stakeInavalidateHash"
extern const QString QUEUE_HASH_KEY;  // "queueHash"
extern const QString QUEUE_INVALIDATE_HASH_KEY;  // "queueInvalidateHash"
extern const QString IS_UPLOAD_CERT_KEY;  // "isUploadCert"
extern const QString CERT_NAME_KEY;  // "certName"
extern const QString CERT_SIGN_KEY;  // "sign"
extern const QString CERT_HASH_KEY;  // "certHash"
extern const QString CERT_PATH_KEY;  // "certPath"
extern const QString NODE_ADDR_KEY;  // "nodeAddress"
extern const QString WALLET_NAME_KEY;  // "walletName"
extern const QString WALLET_ADDR_KEY;  // "walletAddress"
extern const QString NETWORK_KEY;  // "network"
extern const QString FEE_KEY;  // "fee"
extern const QString FEE_TOKEN_KEY;  // "feeToken"
extern const QString NODE_IP_KEY;  // "nodeIP"
extern const QString AVAILABILITY_ORDER_KEY;  // "availOrder"
extern const QString ACTIVE_KEY;  // "active"
extern const QString PORT_KEY;  // "port"
extern const QString STAKE_VALUE_KEY;  // "stakeValue"
extern const QString STAKE_TOKEN_KEY;  // "stakeToken"
extern const QString STAKE_FEE_KEY;  // "stakeFee"
extern const QString CERT_LOGIC_KEY;  // "certLogic"
extern const QString MASTER_NODE_KEY;  // "master_node"
extern const QString MASTER_NODE_TO_CENCEL_KEY;  // "cencelMasterNode"
extern const QString ORDER_HASH_KEY;  // "orderHash"
extern const QString NODE_ADDED_KEY;  // "nodeAdded"
extern const QString STAKE_EFFECTIVE_VALUE_KEY;  // "effectiveValue"
extern const QString STAKE_RELATED_WEIGHT_KEY;  // "relatedWeight"
extern const QString IS_ACTIVE_KEY;  // "isActive"
extern const QString PKEY_HASH_KEY;  // "pKeyHash"
extern const QString SOVEREIGN_ADDR_KEY;  // "sovereignAddr"
extern const QString SOVEREIGN_TAX_KEY;  // "sovereignTax"
extern const QString TX_HASH_KEY;  // "txHash"
extern const QString NODE_ROLE_KEY;  // "nodeRole"
extern const QString TX_SENDER_ADDR_KEY;  // "txSenderAddr"
extern const QString TX_PUBLIC_KEY_HASH_KEY;  // "txPublicKeyHash"
extern const QString TX_COINS_KEY;  // "txCoins"
extern const QString SRV_STAKE_ORDER_KEY;  // "srvStakeOrder"
extern const QString BLOCKS_COUNT_KEY;  // "blocksCount"
extern const QString TOTAL_BLOCKS_KEY;  // "totalBlocks"
extern const QString REWARDS_COINS_TOTAL_KEY;  // "rewardsCoinsTotal"
extern const QString TX_TOKEN_TICKER_KEY;  // "txTokenTicker"
extern const QString REWARD_WALLET_NAME_KEY;  // "rewardWalletName"
extern const QString REWARD_WALLET_ADDRESS_KEY;  // "rewardWalletAddress"
extern const QString STAKE_WALLET_NAME_KEY;  // "stakeWalletName"
extern const QString STAKE_WALLET_ADDRESS_KEY;  // "stakeWalletAddress"
extern const QString NATIVE_TOKEN_KEY;  // "nativeToken"
extern const QString NODE_NOT_FOUND_KEY;  // "nodeNotFound"

}  // namespace MasterNode
