#include "app/commands/certificates/register_certificate_commands.h"

#include "app/commands/certificates/zyr_certificate_commands.h"
#include "app/commands/certificates/zyr_certificate_move_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"

using namespace CommandExecution;

void registerCertificateCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kGetCertificateList, makeCommand<GetCertificateListCommand>, CommandKind::Read, "certificate", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kCreateCertificate, makeCommand<CreateCertificateCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kCreateCertificateDirect, makeCommand<CreateCertificateDirectCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kDumpCertificate, makeCommand<DumpCertificateCommand>, CommandKind::Read, "certificate", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kPkeyShow, makeCommand<PkeyShowCommand>, CommandKind::Read, "certificate", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kPkeyShowDirect, makeCommand<ZyrPkeyShowDirectCommand>, CommandKind::Read, "certificate", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kCopyCertificate, makeCommand<CopyCertificateCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kDeleteCertificate, makeCommand<DeleteCertificateCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kExportPublicCertificateToFile, makeCommand<ExportPublicCertificateToFileCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kExportPublicCertificateToFileDirect, makeCommand<ExportPublicCertificateToFileDirectCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kExportPublicCertificateToMempool, makeCommand<ExportPublicCertificateToMempoolCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kAddSignatureToCertificate, makeCommand<AddSignatureToCertificateCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
        // Installs a certificate picked for a master-node registration.
        {ZyrCommandName::kMoveCertificate, makeCommand<MoveCertificateCommand>, CommandKind::DirectWrite, "certificate", ApprovalRequirement::Default, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
