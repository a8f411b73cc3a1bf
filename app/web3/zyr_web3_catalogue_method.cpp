// Shared pieces of the catalogue's table methods; see zyr_web3_catalogue_method.h.
#include "app/web3/zyr_web3_catalogue_method.h"

namespace Web3 {

QString firstText(const QVariantMap& map, const QStringList& keys)
{
    for (const QString& key : keys) {
        const QString text = map.value(key).toString();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

}  // namespace Web3
