// MoveCertificateCommand: installs a certificate file the user picked as the local node's
// certificate "certName": the file "pathCert" (a ".vcert" certificate file) is copied into
// the node's private certificate folder as "<certName>.vcert", created new with owner-only
// rights and never over an existing certificate. Answers the certificate command result,
// with {"fileName": certName} on success. The picked file itself is left in place.
#pragma once

#include "app/commands/certificates/zyr_certificate_command_base.h"

#include <string>

class MoveCertificateCommand : public ZyrAbstractCertificateCommand {
public:
    explicit MoveCertificateCommand(const std::string& name);
    ~MoveCertificateCommand() override;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
