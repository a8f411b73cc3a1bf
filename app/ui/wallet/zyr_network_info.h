// The status of one blockchain network as the node reports it (NetworkInfo), and the small
// load-progress record the local networks manager keeps per network (NetworkLoadProgress).
// Plain values of texts, every field empty when default-made; NetworkInfo is a signal
// argument (the data-manager hub registers it under the name "NetworkInfo" so that it can
// be delivered through queued connections).
#pragma once

#include <QMetaType>
#include <QString>

struct NetworkInfo {
    QString networkName;          // identifies the record, compared case-sensitively
    QString networkState;         // the node's state identifier, e.g. "NET_STATE_ONLINE"
    QString targetState;          // the identifier the node drives the network towards
    QString address;              // this node's address in the network
    QString activeLinksCount;     // as text
    QString linksCount;           // links the network requires, as text
    QString syncPercent;          // decimal text
    QString errorMessage;         // the node's error text for the network; empty when none
    QString displayNetworkState;  // shown to the user for networkState
    QString displayTargetState;   // shown to the user for targetState

    bool operator==(const NetworkInfo&) const = default;
};

struct NetworkLoadProgress {
    QString networkName;
    QString displayState;  // the record's displayNetworkState
    QString syncPercent;   // the record's syncPercent

    bool operator==(const NetworkLoadProgress&) const = default;
};

Q_DECLARE_METATYPE(NetworkInfo)
Q_DECLARE_METATYPE(NetworkLoadProgress)
