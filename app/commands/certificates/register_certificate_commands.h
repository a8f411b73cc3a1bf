// The certificate family's one registration point: every command class of
// app/commands/certificates (list, creation through the node and in this process, dump,
// public key, copy, delete and the public-copy exports), made by name through the worker
// factory under its catalogue name. The shell calls it once at start-up on the main thread,
// before commands are dispatched.
#pragma once

#include "app/commands/framework/command_names.h"

class ZyrWorkerFactory;

void registerCertificateCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them (those the
// floors below name too are in the headers included above).
namespace ZyrCommandName {
inline constexpr char kGetCertificateList[] = "GetCertificateListCommand";
inline constexpr char kDumpCertificate[] = "DumpCertificateCommand";
inline constexpr char kPkeyShow[] = "PkeyShowCommand";
inline constexpr char kPkeyShowDirect[] = "ZyrPkeyShowDirectCommand";
inline constexpr char kExportPublicCertificateToFile[] = "ExportPublicCertificateToFileCommand";
inline constexpr char kExportPublicCertificateToFileDirect[] = "ExportPublicCertificateToFileDirectCommand";
inline constexpr char kExportPublicCertificateToMempool[] = "ExportPublicCertificateToMempoolCommand";
inline constexpr char kAddSignatureToCertificate[] = "AddSignatureToCertificateCommand";
inline constexpr char kMoveCertificate[] = "MoveCertificateCommand";
}  // namespace ZyrCommandName
