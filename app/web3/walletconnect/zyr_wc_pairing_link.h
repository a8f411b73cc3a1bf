// Reader of a WalletConnect pairing link: "wc:" topic "@" version "?" query, of which only
// "symKey" (32 bytes in hex, first occurrence, percent-decoded, white space removed) is
// read. The topic must be 64 hexadecimal digits (kept in lower case), the key too; anything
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
    // Empty when the link is usable.
    QString error;
};

WcPairingLink zyrWcParsePairingLink(const QString& uri);
// The link as it may be logged: at most 50 characters, never any of its query.
QString zyrWcLoggablePairingLink(const QString& uri);

}  // namespace Web3
