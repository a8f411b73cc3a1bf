/*
 * Binds the certificate record to the generic model and bridge: one constexpr table pairs each
 * field with its name, by-name reads and writes go to the generic helpers, and both templates are
 * instantiated here.
 */
#include "app/ui/certificates/zyr_certificate_item.h"

#include "app/ui/models/zyr_generic_bridge_impl.h"
#include "app/ui/models/zyr_generic_fields.h"
#include "app/ui/models/zyr_generic_model_impl.h"

namespace {

using C = ZyrCertificateItem;
// Roles follow the position in this table, so a new field goes at the end here and in the struct;
// moving one shifts the roles after it.
constexpr ZyrField<C> s_fields[] = {
    zyrField<&C::fileName>("fileName"),
    zyrField<&C::completeBaseName>("completeBaseName"),
    zyrField<&C::filePath>("filePath"),
    zyrField<&C::directory>("directory"),
    zyrField<&C::accessKeyType>("accessKeyType"),
    zyrField<&C::signature>("signature"),
    zyrField<&C::privateKeySize>("privateKeySize"),
    zyrField<&C::publicKeySize>("publicKeySize"),
    zyrField<&C::metaSectionCount>("metaSectionCount"),
    zyrField<&C::signatureChainSize>("signatureChainSize"),
    zyrField<&C::metadata>("metadata"),
    zyrField<&C::isDetailed>("isDetailed"),
    zyrField<&C::privacy>("privacy"),
    zyrField<&C::ownership>("ownership"),
    zyrField<&C::publicKey>("publicKey"),
};

} // namespace

std::span<const ZyrField<ZyrCertificateItem>> ZyrCertificateItem::fieldTable()
{
    return s_fields;
}

QVariant ZyrCertificateItem::getFieldValue(const QString& name) const
{
    return zyrGetFieldValue(*this, name);
}

bool ZyrCertificateItem::setFieldValue(const QString& name, const QVariant& value)
{
    return zyrSetFieldValue(*this, name, value);
}

// A record with and one without loaded details are still equal, since only name and folder count.
bool ZyrCertificateItem::operator==(const ZyrCertificateItem& other) const
{
    return completeBaseName == other.completeBaseName && directory == other.directory;
}

// Matches the extern template declarations in the header, which keep other files from
// instantiating these themselves.
template class ZyrGenericModel<ZyrCertificateItem>;
template class ZyrGenericBridge<ZyrCertificateItem>;
