// The certificate commands, each registered under its class name (see
// register_certificate_commands.h) and answering a certificate command result under
// "result" or "error":
//
// - GetCertificateListCommand: the ".vcert" files of the node's two certificate folders, or of
//   "customPaths", with their entry records; "categoryCert" "private" / "public" filters.
// - CreateCertificateCommand: the node's tool creates "certName" of type "signCert" (from
//   "seed" when given) in the node's private folder and attaches "metaData".
// - CreateCertificateDirectCommand: the same in this process, into the folder "pathCert".
// - DumpCertificateCommand: name, signature type, key sizes, public-key hash and metadata of
//   one certificate file.
// - PkeyShowCommand / ZyrPkeyShowDirectCommand: the public key of a certificate, from the
//   node's tool by name or from the file "pathCert".
// - CopyCertificateCommand / DeleteCertificateCommand: a certificate file copied into, or
//   deleted from, one of the certificate folders.
// - ExportPublicCertificateToFileCommand / ...DirectCommand: a public-only copy
//   "<stem>_public.vcert" of the file "pathCert", by the node's tool or in this process.
// - ExportPublicCertificateToMempoolCommand: the node's tool adds the certificate "certName"
//   to the mempool of "network" ("ostrel-testnet" by default); submitted only when the tool
//   ran, ended with status 0 and printed no error.
// - AddSignatureToCertificateCommand: not available; always answers its fixed failure.
//
// Files written here are never written over an existing file; names longer than a
// certificate keeps (39 characters) are refused rather than cut.
#pragma once

#include "app/commands/certificates/zyr_certificate_command_base.h"

#include <string>

#define ZYR_CERTIFICATE_COMMAND(Name)                                      \
    class Name : public ZyrAbstractCertificateCommand {                    \
    public:                                                                \
        explicit Name(const std::string& name);                            \
        ~Name() override;                                                  \
        ZyrJsonValue executeCommand(const ZyrJsonObject& params) override; \
    }

ZYR_CERTIFICATE_COMMAND(GetCertificateListCommand);
ZYR_CERTIFICATE_COMMAND(CreateCertificateCommand);
ZYR_CERTIFICATE_COMMAND(CreateCertificateDirectCommand);
ZYR_CERTIFICATE_COMMAND(DumpCertificateCommand);
ZYR_CERTIFICATE_COMMAND(PkeyShowCommand);
ZYR_CERTIFICATE_COMMAND(ZyrPkeyShowDirectCommand);
ZYR_CERTIFICATE_COMMAND(CopyCertificateCommand);
ZYR_CERTIFICATE_COMMAND(DeleteCertificateCommand);
ZYR_CERTIFICATE_COMMAND(ExportPublicCertificateToFileCommand);
ZYR_CERTIFICATE_COMMAND(ExportPublicCertificateToFileDirectCommand);
ZYR_CERTIFICATE_COMMAND(ExportPublicCertificateToMempoolCommand);
ZYR_CERTIFICATE_COMMAND(AddSignatureToCertificateCommand);

#undef ZYR_CERTIFICATE_COMMAND
