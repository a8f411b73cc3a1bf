// Readers of outside text for the wallet screens, over Qt Core only: the seed words a user
// pastes from the clipboard and the stored address book. Both take any input.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace ZyrSeedText {

// The clipboard text split at white space, each part reduced to ASCII letters and hyphens,
// empty parts dropped, at most `maxWords` kept (none for 0 or less).
QStringList parseWords(const QString& text, int maxWords);

// The contacts of a stored address book; false (and `error`) for a value that is no JSON
// array.
bool parseAddressBook(const QByteArray& stored, QJsonArray& out, QString& error);

}  // namespace ZyrSeedText
