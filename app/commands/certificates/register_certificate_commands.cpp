#include "app/commands/certificates/register_certificate_commands.h"

#include "app/commands/certificates/zyr_certificate_commands.h"
#include "app/commands/certificates/zyr_certificate_move_command.h"
#include "app/commands/framework/zyr_worker_factory.h"

void registerCertificateCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<GetCertificateListCommand>("GetCertificateListCommand");
    factory.registerCommandClass<CreateCertificateCommand>("CreateCertificateCommand");
    factory.registerCommandClass<CreateCertificateDirectCommand>("CreateCertificateDirectCommand");
    factory.registerCommandClass<DumpCertificateCommand>("DumpCertificateCommand");
    factory.registerCommandClass<PkeyShowCommand>("PkeyShowCommand");
    factory.registerCommandClass<ZyrPkeyShowDirectCommand>("ZyrPkeyShowDirectCommand");
    factory.registerCommandClass<CopyCertificateCommand>("CopyCertificateCommand");
    factory.registerCommandClass<DeleteCertificateCommand>("DeleteCertificateCommand");
    factory.registerCommandClass<ExportPublicCertificateToFileCommand>("ExportPublicCertificateToFileCommand");
    factory.registerCommandClass<ExportPublicCertificateToFileDirectCommand>(
        "ExportPublicCertificateToFileDirectCommand");
    factory.registerCommandClass<ExportPublicCertificateToMempoolCommand>("ExportPublicCertificateToMempoolCommand");
    factory.registerCommandClass<AddSignatureToCertificateCommand>("AddSignatureToCertificateCommand");
    // Installs a certificate picked for a master-node registration.
    factory.registerCommandClass<MoveCertificateCommand>("MoveCertificateCommand");
}
