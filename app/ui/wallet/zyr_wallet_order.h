// The one order wallets are listed and numbered in: names compared with their runs of digits
// read as numbers ("w2" < "w14" < "w139"), the rest by character code. Every place that turns a
// wallet's index into its name or back (the wallet combo, the current wallet, the screens that
// select a wallet by index) goes through ZyrWalletOrder::namesInOrder, so an index always means the same
// wallet everywhere.
#pragma once

#include "app/commands/framework/ports.h"

#include <QString>
#include <QStringList>

namespace ZyrWalletOrder {

// True when `a` sorts before `b`. A strict total order: names that differ only in leading
// zeros ("w7", "w07") fall back to their plain text order.
bool nameLess(const QString& a, const QString& b);

// The table's names in that order (owned copy).
QStringList namesInOrder(const ZyrWalletTable& table);

}  // namespace ZyrWalletOrder
