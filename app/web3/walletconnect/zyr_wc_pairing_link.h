// Reader of a WalletConnect pairing link: "wc:" topic "@" version "?" query, of which
// "symKey" (32 bytes in hex, first occurrence, percent-decoded, white space removed) and
// "expiryTimestamp" (seconds since the epoch) are read. The topic must be 64 hexadecimal digits (kept in lower case), the key too; anything
// else is refused with its reason. Outside input (pasted, scanned or a deep link): it never
// fails by crashing, and its error texts are the ones shown to the user. No state; any
// thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace Web3 {

struct WcPairingLink {
    QString topic;
    QByteArray symKey;
    QString version;
    // The link's "expiryTimestamp"; 0 when it gives none (or none that reads as a number).
    qint64 expiry = 0;
    // Empty when the link is usable.
    QString error;
};

WcPairingLink zyrWcParsePairingLink(const QString& uri);
// Why a well-formed link cannot be joined at `nowSecs`, as the user reads it; empty when it
// can. A link past its expiry is refused; so is a version 2 link whose topic is not the
// SHA-256 digest of its key (the dApp libraries derive the pairing topic so), since such a
// link was not made by a dApp and could name a topic of someone else's.
QString zyrWcPairingLinkProblem(const WcPairingLink& link, qint64 nowSecs);
// The link as it may be logged: at most 50 characters, never any of its query.
QString zyrWcLoggablePairingLink(const QString& uri);

}  // namespace Web3
