// The Send form's transfer; see zyr_transfer.h.
#include "app/commands/framework/zyr_transfer.h"

namespace {

// Puts the comma before each part but the first, so "a" and "b" give "a,b" and no recipients give
// an empty string. Parts are not escaped, so none may contain a comma.
template <class Text>
std::string s_joined(const std::vector<ZyrTransfer::Recipient>& parts, Text text)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + text(parts[i]);
    return out;
}

}  // namespace

// Both lists follow the order of recipients, so the n-th amount belongs to the n-th address.
QVariantMap ZyrTransfer::params() const
{
    const auto address = [](const Recipient& r) { return r.address; };
    const auto mivanto = [](const Recipient& r) { return r.amount.toMivantoString(); };
    return {{"addr", QString::fromStdString(s_joined(recipients, address))},
            {"token_name", QString::fromStdString(token)},
            {"amount", QString::fromStdString(s_joined(recipients, mivanto))},
            {"fee", QString::fromStdString(fee.toMivantoString())}};
}
