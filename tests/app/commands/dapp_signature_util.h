// A dApp's signature as the local Web3 server receives it: Base64url without padding.
#pragma once

#include "app/json/certificate_interface.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

// The Base64url text of the certificate's signature over the text.
inline QString signText(const zyr_cert_t* cert, const std::string& text)
{
    const std::vector<uint8_t> data(text.begin(), text.end());
    const auto sig = ZyrCertificateInterface::createSignature(cert, data);
    EXPECT_TRUE(sig.first);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(sig.second.data()), static_cast<qsizetype>(sig.second.size()))
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
