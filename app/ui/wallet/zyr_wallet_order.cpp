// The wallets' display order; see zyr_wallet_order.h.
#include "app/ui/wallet/zyr_wallet_order.h"

#include <algorithm>

namespace {

bool s_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Compares the runs of digits a[i..ie) and b[j..je) as numbers of any length: without their
// leading zeros the longer run is the larger number, equal lengths compare digit by digit.
int s_compareNumbers(const QString& a, qsizetype i, qsizetype ie, const QString& b, qsizetype j, qsizetype je)
{
    while (i < ie && a.at(i) == QLatin1Char('0'))
        ++i;
    while (j < je && b.at(j) == QLatin1Char('0'))
        ++j;
    if (ie - i != je - j)
        return ie - i < je - j ? -1 : 1;
    for (; i < ie; ++i, ++j)
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
    return 0;
}

}  // namespace

namespace ZyrWalletOrder {

bool nameLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (s_digit(a.at(i)) && s_digit(b.at(j))) {
            qsizetype ie = i;
            qsizetype je = j;
            while (ie < a.size() && s_digit(a.at(ie)))
                ++ie;
            while (je < b.size() && s_digit(b.at(je)))
                ++je;
            const int c = s_compareNumbers(a, i, ie, b, j, je);
            if (c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i >= a.size();  // the one that ended first is a prefix of the other
    return a < b;  // equal as numbers ("w7", "w07"): the plain text decides
}

QStringList namesInOrder(const ZyrWalletTable& table)
{
    QStringList names = table.keys();
    std::sort(names.begin(), names.end(), nameLess);
    return names;
}

}  // namespace ZyrWalletOrder
