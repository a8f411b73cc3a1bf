// An answer as the service controller's routed signals and the modules' answer signals to
// QML carry it: the value of `json` made
// into variants once (objects as QVariantMap, arrays as QVariantList). Text that is no JSON
// gives an invalid variant, as a null answer does.
#pragma once

#include "app/json/json_document.h"
#include "app/json/json_variant.h"

#include <QVariant>

#include <cstring>

inline QVariant routedAnswer(const char* json)
{
    return Zyr::toNestedQVariant(ZyrJsonDocument::fromJson(json, std::strlen(json)).root());
}
