// Certificate files of the certificate commands; see zyr_certificate_files.h.
#include "app/commands/certificates/zyr_certificate_files.h"

#include "app/core/zyr_paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ZyrCertificateFiles {

std::mutex& lock()
{
    static std::mutex s_lock;
    return s_lock;
}

void CertDeleter::operator()(zyr_cert_t* cert) const
{
    if (!cert)
        return;
    std::lock_guard<std::mutex> guard(lock());
    zyr_cert_delete(cert);
}

CertPtr load(const std::string& path, std::string* error)
{
    auto fail = [error](const char* text) {
        if (error)
            *error = text;
        return CertPtr();
    };
    if (path.empty())
        return fail("File path is empty");
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(path), ec);
    if (ec || !fs::exists(st))
        return fail("Certificate file does not exist");
    if (!fs::is_regular_file(st))
        return fail("Certificate path is not a regular file");
    zyr_cert_t* cert = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock());
        cert = zyr_cert_file_load_limited(path.c_str(), kMaxFileBytes);
    }
    if (!cert)
        return fail("Failed to parse certificate data from file");
    return CertPtr(cert);
}

int accessKeyType(const std::string& path)
{
    const CertPtr cert = load(path);
    if (!cert || !cert->enc_key)
        return -1;
    const auto p = static_cast<int32_t>(cert->enc_key->private_key_size);
    const auto q = static_cast<int32_t>(cert->enc_key->public_key_size);
    if (q > 0 && p == 0)
        return 0;
    if (q > 0 && p > 0)
        return 1;
    return -1;
}

int saveNew(zyr_cert_t* cert, const std::string& folder)
{
    std::lock_guard<std::mutex> guard(lock());
    return zyr_cert_save_to_folder_new(cert, folder.c_str());
}

int copyNew(const std::string& source, const std::string& target)
{
    std::lock_guard<std::mutex> guard(lock());
    return zyr_cert_file_copy_new(source.c_str(), target.c_str(), kMaxFileBytes);
}

std::string copyNewError(const std::string& source, const std::string& target)
{
    const int copied = copyNew(source, target);
    if (copied == 0)
        return {};
    return copied == -5 ? "Certificate name already exists" : "Certificate not copied.";
}

std::string nodePrivateDir() { return Zyr::UiSdkDefines::VortelineNode::DEFAULT_CA_DIR; }

std::string nodeShareDir() { return Zyr::UiSdkDefines::VortelineNode::SHARE_CA_DIR; }

std::string walletPrivateDir() { return Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR.toStdString(); }

std::string walletShareDir() { return Zyr::WalletDefines::WalletStorage::SHARE_CA_DIR.toStdString(); }

namespace {

// The path with links followed and "." and ".." resolved; empty when that fails. A part that
// does not exist yet is taken lexically.
std::string s_resolved(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec)
        return {};
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

std::vector<std::string> resolvedCertificateDirs()
{
    std::vector<std::string> dirs;
    for (const std::string& d : {nodePrivateDir(), nodeShareDir(), walletPrivateDir(), walletShareDir()}) {
        std::string r = s_resolved(d);
        if (!r.empty())
            dirs.push_back(std::move(r));
    }
    return dirs;
}

bool isCertificateDir(const std::string& directory)
{
    const std::string r = s_resolved(directory);
    if (r.empty())
        return false;
    for (const std::string& d : resolvedCertificateDirs())
        if (d == r)
            return true;
    return false;
}

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string completeBaseName(const std::string& fileName)
{
    if (fileName == "." || fileName == "..")
        return fileName;
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return fileName;
    return fileName.substr(0, dot);
}

std::string stemOf(const std::string& path) { return completeBaseName(fileNameOf(path)); }

bool entryExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::exists(fs::symlink_status(fs::path(path), ec));
}

}  // namespace ZyrCertificateFiles
