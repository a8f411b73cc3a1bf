// Master-node map keys; see zyr_master_node_keys.h.
#include "app/ui/master_node/zyr_master_node_keys.h"

namespace MasterNode {

// Each text is the name of a map entry and, once saved, of a settings entry, so changing one makes
// values stored under the old text unreachable. None contains a word isSecretKey looks for, so
// values under all these keys are saved. Initialization order between source files isn't fixed;
// read the constants inside functions, as the data manager does, not while building another
// global.
const QString STAKE_HASH_KEY = QStringLiteral("stakeHash");
// The spelling is part of the key: lookups compare the exact text.
const QString STAKE_INVALIDATE_HASH_KEY = QStringLiteral("stakeInavalidateHash");
const QString QUEUE_HASH_KEY = QStringLiteral("queueHash");
const QString QUEUE_INVALIDATE_HASH_KEY = QStringLiteral("queueInvalidateHash");
const QString IS_UPLOAD_CERT_KEY = QStringLiteral("isUploadCert");
const QString CERT_NAME_KEY = QStringLiteral("certName");
const QString CERT_SIGN_KEY = QStringLiteral("sign");
// Source for an empty pKeyHash, both on entry and when the base is loaded.
const QString CERT_HASH_KEY = QStringLiteral("certHash");
const QString CERT_PATH_KEY = QStringLiteral("certPath");
const QString NODE_ADDR_KEY = QStringLiteral("nodeAddress");
// Preferred source for the reward and stake names; WALLET_ADDR_KEY plays the same part for the
// addresses.
const QString WALLET_NAME_KEY = QStringLiteral("walletName");
const QString WALLET_ADDR_KEY = QStringLiteral("walletAddress");
const QString NETWORK_KEY = QStringLiteral("network");
const QString FEE_KEY = QStringLiteral("fee");
const QString FEE_TOKEN_KEY = QStringLiteral("feeToken");
const QString NODE_IP_KEY = QStringLiteral("nodeIP");
// Differs from the record's field name, availabilityOrder, so the two can't be used
// interchangeably. The same goes for "port" and nodePort.
const QString AVAILABILITY_ORDER_KEY = QStringLiteral("availOrder");
const QString ACTIVE_KEY = QStringLiteral("active");
const QString PORT_KEY = QStringLiteral("port");
const QString STAKE_VALUE_KEY = QStringLiteral("stakeValue");
const QString STAKE_TOKEN_KEY = QStringLiteral("stakeToken");
const QString STAKE_FEE_KEY = QStringLiteral("stakeFee");
const QString CERT_LOGIC_KEY = QStringLiteral("certLogic");
const QString MASTER_NODE_KEY = QStringLiteral("master_node");
const QString MASTER_NODE_TO_CENCEL_KEY = QStringLiteral("cencelMasterNode");
const QString ORDER_HASH_KEY = QStringLiteral("orderHash");
const QString NODE_ADDED_KEY = QStringLiteral("nodeAdded");
const QString STAKE_EFFECTIVE_VALUE_KEY = QStringLiteral("effectiveValue");
const QString STAKE_RELATED_WEIGHT_KEY = QStringLiteral("relatedWeight");
const QString IS_ACTIVE_KEY = QStringLiteral("isActive");
// Map keys are case-sensitive: the log messages write pkeyHash, but only this spelling finds the
// value.
const QString PKEY_HASH_KEY = QStringLiteral("pKeyHash");
const QString SOVEREIGN_ADDR_KEY = QStringLiteral("sovereignAddr");
const QString SOVEREIGN_TAX_KEY = QStringLiteral("sovereignTax");
const QString TX_HASH_KEY = QStringLiteral("txHash");
const QString NODE_ROLE_KEY = QStringLiteral("nodeRole");
const QString TX_SENDER_ADDR_KEY = QStringLiteral("txSenderAddr");
const QString TX_PUBLIC_KEY_HASH_KEY = QStringLiteral("txPublicKeyHash");
const QString TX_COINS_KEY = QStringLiteral("txCoins");
const QString SRV_STAKE_ORDER_KEY = QStringLiteral("srvStakeOrder");
const QString BLOCKS_COUNT_KEY = QStringLiteral("blocksCount");
const QString TOTAL_BLOCKS_KEY = QStringLiteral("totalBlocks");
const QString REWARDS_COINS_TOTAL_KEY = QStringLiteral("rewardsCoinsTotal");
const QString TX_TOKEN_TICKER_KEY = QStringLiteral("txTokenTicker");
// The reward pair is both target and source: filled from the wallet, it can in turn fill empty
// stake and wallet values on load.
const QString REWARD_WALLET_NAME_KEY = QStringLiteral("rewardWalletName");
const QString REWARD_WALLET_ADDRESS_KEY = QStringLiteral("rewardWalletAddress");
const QString STAKE_WALLET_NAME_KEY = QStringLiteral("stakeWalletName");
const QString STAKE_WALLET_ADDRESS_KEY = QStringLiteral("stakeWalletAddress");
const QString NATIVE_TOKEN_KEY = QStringLiteral("nativeToken");
const QString NODE_NOT_FOUND_KEY = QStringLiteral("nodeNotFound");

}  // namespace MasterNode
