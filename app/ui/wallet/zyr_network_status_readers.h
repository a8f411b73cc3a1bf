// The networks managers' readers of outside input, kept apart from the managers' objects so
// that the fuzz build compiles them over Qt Core alone:
//
// - the local manager's reading of the node's notification documents (a "NetList" array of
//   names, a "NetsInfo" object of status objects by network, a "NetInfo" status object);
// - the remote manager's reading of the network-list and network-state command answers.
//
// Missing or mistyped members never fail a read: they give empty texts ("0" for both link
// counts when "links" is missing). Work is linear in the input. The notification channel
// bounds each document (1 MiB) and skips pieces that are not JSON before any of this runs;
// command answers come from the node link, which bounds replies too.
//
// The online memory: a network once reported "NET_STATE_ONLINE" shows as online through the
// link and synchronisation states that follow, until it is reported "NET_STATE_OFFLINE" (or
// the memory is cleared). Both managers apply it the same way.
#pragma once

#include "app/ui/wallet/zyr_network_info.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

class ZyrJsonValue;

namespace ZyrNetworkStatus {

inline constexpr const char kOnline[] = "NET_STATE_ONLINE";
inline constexpr const char kOffline[] = "NET_STATE_OFFLINE";

class OnlineMemory {
public:
    // Remembers or forgets `info.networkName` by the reported `state`, then fills
    // networkState and displayNetworkState: "NET_STATE_ONLINE" / "ONLINE" for a remembered
    // network in any state but online and offline, else `state` and `display`.
    void apply(NetworkInfo& info, const QString& state, const QString& display);
    void clear() { m_nets.clear(); }
    bool contains(const QString& name) const { return m_nets.contains(name); }

private:
    QSet<QString> m_nets;
};

// Display text of a state identifier: the fixed table ("UNDEFINED" shows as "ERROR"), else
// the identifier without its "NET_STATE_" prefix, else unchanged.
QString convertState(const QString& state);

// The network's synchronisation progress from its "processed" object (one member per
// chain): the mean of the chains' values (100 for "synced", 0 for "not synced", else the
// chain's "percent" text read as a number, 0 when unreadable), rounded half away from zero
// and kept within 0 to 100, as whole-number text; "0" without chains.
QString convertProgress(const QJsonObject& processed);

// The status record of network `name` from its status object (local notifications).
NetworkInfo readLocalStatus(const QString& name, const QJsonObject& status, OnlineMemory& online);

// The names of a "NetList" document's array, each element as text.
QStringList readNetListNames(const QJsonArray& names);

// The network-list command's answer: `ok` false (a refusal or an error reply), or no value
// at all, is a failure; otherwise the "result" array's elements as names, in order, with
// repetitions (an element that is not text gives an empty name).
struct NetworkListReply {
    bool failed = true;
    QStringList names;
};
NetworkListReply readNetworkListReply(bool ok, const ZyrJsonValue& result);

// The network-state command's answer: one record per element of the "result" array, every
// field read as text only (a number or a missing key gives an empty field), with the online
// memory applied.
QList<NetworkInfo> readNetworkStatesReply(const ZyrJsonValue& result, OnlineMemory& online);

}  // namespace ZyrNetworkStatus
