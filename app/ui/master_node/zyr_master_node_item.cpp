/*
 * Ties the master-node record to the generic model and bridge. One static table pairs each field
 * name with its member; fieldTable hands it out and getFieldCount measures it, while reading and
 * writing by name go through shared helpers. Identity rests on public key, address and network
 * alone, and equality and hash must agree on these three. The templates are instantiated at the
 * end, where their implementation headers are available.
 */
#include "app/ui/master_node/zyr_master_node_item.h"

#include "app/ui/models/zyr_generic_bridge_impl.h"
#include "app/ui/models/zyr_generic_fields.h"
#include "app/ui/models/zyr_generic_model_impl.h"

#include <QHash>

namespace {

// The order is part of the interface, since roles follow it from 256: publicKey, the fifth entry,
// has role 260, and the 42nd and last has 297. Inserting a field in the middle shifts all later
// roles. The text is the name used for access by name, so it must match what callers pass.
constexpr ZyrField<ZyrMasterNodeItem> s_fields[] = {
    zyrField<&ZyrMasterNodeItem::isMaster>("isMaster"),
    zyrField<&ZyrMasterNodeItem::isRegNode>("isRegNode"),
    zyrField<&ZyrMasterNodeItem::isOffline>("isOffline"),
    zyrField<&ZyrMasterNodeItem::nodeNotFound>("nodeNotFound"),
    zyrField<&ZyrMasterNodeItem::publicKey>("publicKey"),
    zyrField<&ZyrMasterNodeItem::nodeAddress>("nodeAddress"),
    zyrField<&ZyrMasterNodeItem::nodeIP>("nodeIP"),
    zyrField<&ZyrMasterNodeItem::nodePort>("nodePort"),
    zyrField<&ZyrMasterNodeItem::stakeAmount>("stakeAmount"),
    zyrField<&ZyrMasterNodeItem::stakeHash>("stakeHash"),
    zyrField<&ZyrMasterNodeItem::network>("network"),
    zyrField<&ZyrMasterNodeItem::isActive>("isActive"),
    zyrField<&ZyrMasterNodeItem::pKeyHash>("pKeyHash"),
    zyrField<&ZyrMasterNodeItem::effectiveValue>("effectiveValue"),
    zyrField<&ZyrMasterNodeItem::relatedWeight>("relatedWeight"),
    zyrField<&ZyrMasterNodeItem::sovereignAddr>("sovereignAddr"),
    zyrField<&ZyrMasterNodeItem::sovereignTax>("sovereignTax"),
    zyrField<&ZyrMasterNodeItem::stakeValue>("stakeValue"),
    zyrField<&ZyrMasterNodeItem::txHash>("txHash"),
    zyrField<&ZyrMasterNodeItem::rewardWalletAddress>("rewardWalletAddress"),
    zyrField<&ZyrMasterNodeItem::certName>("certName"),
    zyrField<&ZyrMasterNodeItem::nodeRole>("nodeRole"),
    zyrField<&ZyrMasterNodeItem::txSenderAddr>("txSenderAddr"),
    zyrField<&ZyrMasterNodeItem::txPublicKeyHash>("txPublicKeyHash"),
    zyrField<&ZyrMasterNodeItem::txCoins>("txCoins"),
    zyrField<&ZyrMasterNodeItem::srvStakeOrder>("srvStakeOrder"),
    zyrField<&ZyrMasterNodeItem::blocksCount>("blocksCount"),
    zyrField<&ZyrMasterNodeItem::totalBlocks>("totalBlocks"),
    zyrField<&ZyrMasterNodeItem::rewardsCoinsTotal>("rewardsCoinsTotal"),
    zyrField<&ZyrMasterNodeItem::txTokenTicker>("txTokenTicker"),
    zyrField<&ZyrMasterNodeItem::rewardWalletName>("rewardWalletName"),
    zyrField<&ZyrMasterNodeItem::stakeWalletName>("stakeWalletName"),
    zyrField<&ZyrMasterNodeItem::stakeWalletAddress>("stakeWalletAddress"),
    zyrField<&ZyrMasterNodeItem::nativeToken>("nativeToken"),
    zyrField<&ZyrMasterNodeItem::availabilityOrder>("availabilityOrder"),
    zyrField<&ZyrMasterNodeItem::nodePresence>("nodePresence"),
    zyrField<&ZyrMasterNodeItem::nodeWeight>("nodeWeight"),
    zyrField<&ZyrMasterNodeItem::nodeStatus>("nodeStatus"),
    zyrField<&ZyrMasterNodeItem::blocksSigned>("blocksSigned"),
    zyrField<&ZyrMasterNodeItem::totalRewards>("totalRewards"),
    zyrField<&ZyrMasterNodeItem::networksBlocks>("networksBlocks"),
    zyrField<&ZyrMasterNodeItem::active>("active"),
};

} // namespace

// The span owns nothing; it views a static array and so stays valid for the whole run.
std::span<const ZyrField<ZyrMasterNodeItem>> ZyrMasterNodeItem::fieldTable()
{
    return s_fields;
}

QVariant ZyrMasterNodeItem::getFieldValue(const QString& name) const
{
    return zyrGetFieldValue(*this, name);
}

bool ZyrMasterNodeItem::setFieldValue(const QString& name, const QVariant& value)
{
    return zyrSetFieldValue(*this, name, value);
}

int ZyrMasterNodeItem::getFieldCount() const
{
    // Taken from the array itself, so a new table entry is counted without a change here.
    return static_cast<int>(std::size(s_fields));
}

// An item of another type makes the cast return null and compares unequal. Two records with the
// same three key values are equal even if status or stake differ, so this can't be used to detect
// changed data.
bool ZyrMasterNodeItem::operator==(const ZyrGenericItem& other) const
{
    const auto* o = dynamic_cast<const ZyrMasterNodeItem*>(&other);
    return o && publicKey == o->publicKey && nodeAddress == o->nodeAddress && network == o->network;
}

// Uses exactly the fields operator== compares, so equal items get equal hashes. XOR ignores order:
// swapping publicKey and nodeAddress gives the same number, so a matching hash still needs the
// comparison.
quint64 ZyrMasterNodeItem::hashCode() const
{
    return quint64(qHash(publicKey, 0)) ^ quint64(qHash(nodeAddress, 0)) ^ quint64(qHash(network, 0));
}

// Counterpart of the extern template lines in the header, which keep other sources from
// instantiating these classes themselves. Without these two lines their member functions would be
// missing at link time.
template class ZyrGenericModel<ZyrMasterNodeItem>;
template class ZyrGenericBridge<ZyrMasterNodeItem>;
