// Certificate files as the certificate commands touch them: the four certificate folders,
// bounded reading, exclusive writing and copying, the entry record of a file, and names
// derived from paths.
//
// Certificate files come from outside: a file over kMaxFileBytes, or one that is not a
// regular file or does not decode, is never read into a certificate. Every file written
// here is created owner-only (0600) through a temporary file and a no-replace move, so an
// existing file is never replaced. Every load, save, copy, removal and release of a
// certificate goes through one process-wide lock: commands run on many worker threads at
// once, and the SDK's certificate objects have no lock of their own.
//
// Threads: any; the folder texts are fixed at start-up.
#pragma once

#include "sdk/crypto/zyr_cert.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ZyrCertificateFiles {

constexpr size_t kMaxFileBytes = size_t(1) << 20;
// The longest name a certificate keeps (its name field holds 39 bytes and a NUL).
constexpr size_t kMaxNameLength = ZYR_CERT_ITEM_NAME_MAX - 1;

// The lock every certificate load, save, copy, removal and release takes.
std::mutex& lock();

// Releases a certificate under the lock.
struct CertDeleter {
    void operator()(zyr_cert_t* cert) const;
};
using CertPtr = std::unique_ptr<zyr_cert_t, CertDeleter>;

// The certificate of the file at path, owned by the caller and in no registry; null with a
// reason in `error` (the certificate interface's texts) when it is missing, not a regular
// file, larger than kMaxFileBytes or not a certificate.
CertPtr load(const std::string& path, std::string* error = nullptr);

// 0 public only, 1 private key present, -1 unreadable or a key without a public part.
int accessKeyType(const std::string& path);

// Writes the certificate as folder/<its name>.vcert, only when nothing is there yet. 0, or
// the SDK's code (-5: something is already there).
int saveNew(zyr_cert_t* cert, const std::string& folder);
// Copies a certificate file byte for byte to target, only when nothing is there yet. 0, or
// the SDK's code (-5 target present, -6 source not a certificate file).
int copyNew(const std::string& source, const std::string& target);
// copyNew with the answer a command gives: "" when copied, else the text for the user.
std::string copyNewError(const std::string& source, const std::string& target);

// The local node's private and shared certificate folders, and the wallet's.
std::string nodePrivateDir();
std::string nodeShareDir();
std::string walletPrivateDir();
std::string walletShareDir();
// The four folders above, resolved (links followed); those that cannot be resolved are left out.
std::vector<std::string> resolvedCertificateDirs();
// True when the directory, resolved, is one of the four certificate folders.
bool isCertificateDir(const std::string& directory);

// The last component of a path ("" when it ends with a separator).
std::string fileNameOf(const std::string& path);
// A file name up to its last "." (the whole name without one, or when the "." is its first character).
std::string completeBaseName(const std::string& fileName);
// The stem of a path: completeBaseName of its last component.
std::string stemOf(const std::string& path);

// True when something (of any kind, a broken link included) is at path.
bool entryExists(const std::string& path);

}  // namespace ZyrCertificateFiles
