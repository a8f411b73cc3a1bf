// Feeds arbitrary bytes, as a certificate file, to the reader the certificate commands use
// (list, dump, export) and to what they take from the certificate it gives: access key type,
// metadata texts, public-key hash and text, and the public-only copy, written again.
#include "app/commands/certificates/zyr_certificate_files.h"
#include "app/json/certificate_interface.h"
#include "sdk/core/zyr_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {
std::string g_folder, g_path;

void s_cleanUp()
{
    unlink(g_path.c_str());
    rmdir(g_folder.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    char folder[] = "/tmp/zyr-fuzz-cert-XXXXXX";
    if (!mkdtemp(folder))
        abort();
    g_folder = folder;
    g_path = g_folder + "/input.vcert";
    atexit(s_cleanUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f)
        abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        abort();
    std::fclose(f);

    const int access = ZyrCertificateFiles::accessKeyType(g_path);
    const ZyrCertificateFiles::CertPtr cert = ZyrCertificateFiles::load(g_path);
    if (!cert) {
        if (access != -1)
            abort();
        return 0;
    }
    (void)ZyrCertificateInterface::getMetadata(cert.get());
    (void)ZyrCertificateInterface::getPublicKeyHash(cert.get());
    (void)ZyrCertificateInterface::getPublicKey(cert.get(), "hex");
    auto copy = ZyrCertificateInterface::createPublicCertificateFromCertificate(cert.get(), "copy_public");
    if (copy.success) {
        uint32_t n = 0;
        uint8_t* image = zyr_cert_mem_save(copy.certificate, &n);
        if (image) {
            zyr_cert_t* again = zyr_cert_mem_load(image, n);
            if (!again || (again->enc_key && again->enc_key->private_key_size != 0))
                abort();
            zyr_cert_delete(again);
        }
        free(image);
        zyr_cert_delete(copy.certificate);
    }
    return 0;
}
