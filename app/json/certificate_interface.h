// ZyrCertificateInterface: the application's direct interface to certificates. It creates
// them in memory (random or seeded key), adds and reads metadata, saves them to a folder,
// loads ".vcert" files, derives a public-only certificate, gives out the public key (text,
// bytes, hash) and signs and verifies data, including the check of a signed dApp request
// against its expected public-key hash.
//
// Static and stateless; any thread, one certificate object on one thread at a time. Every
// certificate returned belongs to the caller (zyr_cert_delete); none is entered in the
// SDK's certificate registry. Certificate names are file names: a name with a path
// separator, a drive colon, "..", or any of * ? " < > | is refused.
#pragma once

#include "sdk/crypto/zyr_cert.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class ZyrCertificateInterface {
public:
    struct CertificateResult {
        bool success = false;
        std::string errorMessage;
        zyr_cert_t* certificate = nullptr;  // owned by the caller on success
    };

    enum AccessKeyType { Public = 0, Private = 1, Invalid = -1 };

    // Text (type 0), bool (1), int (2), long long (3), bytes (6).
    using MetadataValue = std::variant<std::string, bool, int, long long, std::vector<uint8_t>>;
    using MetadataMap = std::map<std::string, MetadataValue>;

    static CertificateResult createCertificate(const std::string& name, zyr_enc_key_type_t keyType);
    static CertificateResult createCertificateWithSeed(const std::string& name, zyr_enc_key_type_t keyType,
                                                       const std::string& seed);
    static std::pair<bool, std::string> addMetadata(zyr_cert_t* cert, const MetadataMap& metadata);
    static void addMetadataByType(zyr_cert_t* cert, const std::string& key, const MetadataValue& value);
    static std::map<std::string, std::string> getMetadata(const zyr_cert_t* cert);

    static std::pair<bool, std::string> getPublicKey(const zyr_cert_t* cert, const std::string& format);
    static std::pair<bool, std::string> getPublicKeyFromPath(const std::string& path, const std::string& format);
    // "0x" and 64 upper-case hexadecimal digits, or empty.
    static std::string getPublicKeyHash(const zyr_cert_t* cert);
    static std::pair<bool, std::vector<uint8_t>> serializePublicKey(const zyr_cert_t* cert);
    static std::pair<bool, std::vector<uint8_t>> serializePublicKey(const std::string& path);

    static bool isFilePath(const std::string& text);
    static bool isValidCertificateName(const std::string& name);
    // The directory exists, or was created with its parents.
    static bool isValidDirectoryPath(const std::string& path);
    static std::vector<std::string> getSupportedSignatureTypes();
    static AccessKeyType getAccessKeyType(const std::string& path);

    static CertificateResult createPublicCertificateFromCertificate(const zyr_cert_t* source,
                                                                    const std::string& newName);
    // A copy of the certificate's key when it has private data (caller deletes), else null.
    static zyr_enc_key_t* getPrivateKeyFromCertificate(const zyr_cert_t* cert);

    static std::pair<bool, std::vector<uint8_t>> createSignature(const zyr_cert_t* cert,
                                                                 const std::vector<uint8_t>& data);
    static std::pair<bool, std::vector<uint8_t>> createSignature(const std::string& path,
                                                                 const std::vector<uint8_t>& data);
    static std::pair<bool, std::string> signData(const std::string& path, const std::vector<uint8_t>& data,
                                                 std::vector<uint8_t>& signature);
    // The record verifies over the data and was made by the certificate's key.
    static bool verifySignature(const zyr_cert_t* cert, const std::vector<uint8_t>& data,
                                const std::vector<uint8_t>& signature);
    static bool verifySignature(const std::string& path, const std::vector<uint8_t>& data,
                                const std::vector<uint8_t>& signature);
    // A signed dApp request: the record verifies with the key it carries and that key's
    // hash text equals expectedHash exactly ("0x" and upper-case digits).
    static bool verifySignature(const uint8_t* signature, size_t signatureSize, const uint8_t* data,
                                size_t dataSize, const std::string& expectedHash);

    static std::pair<bool, std::string> saveCertificate(zyr_cert_t* cert, const std::string& directory);
    static CertificateResult loadCertificate(const std::string& pathOrName);
    static CertificateResult loadCertificateFromFile(const std::string& path);
    static CertificateResult loadCertificateFromFileWithoutRegistry(const std::string& path);
};
