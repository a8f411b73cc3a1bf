// Certificates through the SDK's certificate, key and signature services (see
// certificate_interface.h). Signature records from outside are checked against their own
// size fields before any service reads them.
#include "app/json/certificate_interface.h"

#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_sha3.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Result = ZyrCertificateInterface::CertificateResult;

// Creates, loads, saves and inspects certificates, and signs and verifies with them, by wrapping
// SDK calls in results with a success flag, a message or an empty value. Both creation methods
// meet in s_create, while helpers that take a certificate path go through s_withFile, which lends
// a loaded certificate to a lambda and then frees it. Certificates returned in a result belong to
// the caller, whereas buffers the SDK allocates are copied into standard containers and freed
// here. Signature bytes must pass s_recordFits before they are treated as an SDK record, and the
// signer's key hash is compared after the signature itself verifies.
Result s_fail(const char* message) { return Result{false, message, nullptr}; }

Result s_ok(zyr_cert_t* cert) { return Result{true, std::string(), cert}; }

// Empty text stands for a failed conversion, so a caller that compares hash texts has to rule out
// an empty expected value first.
std::string s_hashText(const zyr_hash_fast_t& hash)
{
    char text[ZYR_HASH_FAST_STR_SIZE];
    return zyr_chain_hash_fast_to_hex_str(&hash, text) > 0 ? std::string(text) : std::string();
}

// A signature record whose header names a type, a signature and a public key, and whose
// declared sizes fit in the bytes given.
bool s_recordFits(const uint8_t* record, size_t size)
{
    if (!record || size < ZYR_SIGN_HEADER_SIZE)
        return false;
    // The header is copied out because the incoming bytes may not be aligned for the structure.
    zyr_sign_header_t h;
    memcpy(&h, record, sizeof(h));
    // The cast makes the addition 64-bit, so large declared sizes cannot wrap round a 32-bit sum
    // and appear to fit. With sign_size 100 and sign_pkey_size 50, the record needs the header
    // plus 150 bytes. Extra bytes after that are accepted.
    return h.type != 0 && h.sign_size != 0 && h.sign_pkey_size != 0 &&
           static_cast<uint64_t>(ZYR_SIGN_HEADER_SIZE) + h.sign_size + h.sign_pkey_size <= size;
}

// Loads a certificate file, runs `use` on it and frees it; `fallback` when the load fails.
template <typename T, typename F>
T s_withFile(const std::string& path, T fallback, F use)
{
    // The load reports most failures in its result, but a file-system error while testing for
    // existence is thrown, so helpers built on this can throw as well as return the fallback.
    Result r = ZyrCertificateInterface::loadCertificateFromFileWithoutRegistry(path);
    if (!r.success)
        return fallback;
    // The result must own its data, because the certificate is gone before the caller sees it. A
    // pointer into the certificate would dangle.
    T out = use(r.certificate);
    zyr_cert_delete(r.certificate);
    return out;
}

// A null seed pointer asks for a random key, while a pointer to an empty string is an error.
// Keeping the two apart stops a missing seed from silently giving a random key.
Result s_create(const std::string& name, zyr_enc_key_type_t keyType, const std::string* seed)
{
    if (!ZyrCertificateInterface::isValidCertificateName(name))
        return s_fail("Invalid certificate name provided");
    if (keyType == ZYR_ENC_KEY_TYPE_INVALID)
        return s_fail("Invalid key type");
    if (seed && seed->empty())
        return s_fail("Seed cannot be empty");
    // The seed is passed with its length, so zero bytes inside it count. The name goes as a C
    // string, which is why the name check above also refuses an embedded zero byte.
    zyr_cert_t* cert = seed ? zyr_cert_generate_mem_with_seed(name.c_str(), keyType, seed->data(), seed->size())
                            : zyr_cert_generate_mem(name.c_str(), keyType);
    if (!cert)
        return s_fail(seed ? "Failed to generate certificate with seed in memory"
                           : "Failed to generate certificate in memory");
    return s_ok(cert);
}

}  // namespace

ZyrCertificateInterface::CertificateResult ZyrCertificateInterface::createCertificate(const std::string& name,
                                                                                    zyr_enc_key_type_t keyType)
{
    return s_create(name, keyType, nullptr);
}

ZyrCertificateInterface::CertificateResult ZyrCertificateInterface::createCertificateWithSeed(
    const std::string& name, zyr_enc_key_type_t keyType, const std::string& seed)
{
    return s_create(name, keyType, &seed);
}

// Entries are added in key order, because the map is sorted. If one throws, those before it stay
// on the certificate; nothing is rolled back.
std::pair<bool, std::string> ZyrCertificateInterface::addMetadata(zyr_cert_t* cert, const MetadataMap& metadata)
{
    if (!cert)
        return {false, "Certificate pointer is null"};
    try {
        for (const auto& [key, value] : metadata)
            addMetadataByType(cert, key, value);
    } catch (const std::exception& e) {
        return {false, std::string("Failed to add metadata: ") + e.what()};
    }
    return {true, std::string()};
}

// An empty key or a null certificate is skipped without an error.
void ZyrCertificateInterface::addMetadataByType(zyr_cert_t* cert, const std::string& key, const MetadataValue& value)
{
    if (!cert || key.empty())
        return;
    // The case numbers are positions in the MetadataValue variant, not SDK type codes. Reordering
    // the variant's alternatives means renumbering these cases, or std::get throws
    // std::bad_variant_access.
    switch (value.index()) {
    case 0: {
        const std::string& s = std::get<std::string>(value);
        // The length comes from strlen, so text is stored up to its first zero byte: a five-byte
        // string "ab\0cd" is stored as "ab".
        zyr_cert_add_meta(cert, key.c_str(), ZYR_CERT_META_STRING, s.c_str(), strlen(s.c_str()));
        break;
    }
    case 1: zyr_cert_add_meta_scalar(cert, key.c_str(), ZYR_CERT_META_BOOL, std::get<bool>(value) ? 1 : 0, 1); break;
    case 2:
        // Going through uint32_t keeps a negative number within four bytes instead of
        // sign-extending it: -1 becomes 4294967295. getMetadata reads four bytes back as a signed
        // integer.
        zyr_cert_add_meta_scalar(cert, key.c_str(), ZYR_CERT_META_INT,
                                 static_cast<uint32_t>(std::get<int>(value)), 4);
        break;
    case 3:
        zyr_cert_add_meta_scalar(cert, key.c_str(), ZYR_CERT_META_DATETIME,
                                 static_cast<uint64_t>(std::get<long long>(value)), 8);
        break;
    case 4: {
        const std::vector<uint8_t>& b = std::get<std::vector<uint8_t>>(value);
        zyr_cert_add_meta(cert, key.c_str(), ZYR_CERT_META_CUSTOM, b.data(), b.size());
        break;
    }
    }
}

// Turns each entry into text for display, so the original type is lost. Dates come out as plain
// decimal numbers, and custom bytes, or numbers stored too short, as a fixed placeholder. If a key
// occurs twice, the later entry in tree order wins.
std::map<std::string, std::string> ZyrCertificateInterface::getMetadata(const zyr_cert_t* cert)
{
    std::map<std::string, std::string> out;
    if (!cert || !cert->metadata)
        return out;
    zyr_list_t* list = zyr_binary_tree_inorder_list(cert->metadata);
    for (zyr_list_t* n = list; n; n = n->next) {
        const auto* m = static_cast<const zyr_cert_metadata_t*>(n->data);
        if (!m || !m->key)
            continue;
        std::string text;
        switch (m->type) {
        // Stored text is taken by length, so it needs no terminating zero.
        case ZYR_CERT_META_STRING: text.assign(reinterpret_cast<const char*>(m->value), m->length); break;
        // The length is tested before the byte is read, so an empty value gives "false".
        case ZYR_CERT_META_BOOL: text = m->length >= 1 && m->value[0] ? "true" : "false"; break;
        case ZYR_CERT_META_INT:
            if (m->length >= 4) {
                int32_t v;
                // memcpy avoids an unaligned read, as the value bytes need not start on an integer
                // boundary.
                memcpy(&v, m->value, 4);
                text = std::to_string(v);
            } else {
                text = "[binary data]";
            }
            break;
        case ZYR_CERT_META_DATETIME:
        case ZYR_CERT_META_DATETIME_PERIOD:
            if (m->length >= 8) {
                int64_t v;
                memcpy(&v, m->value, 8);
                text = std::to_string(v);
            } else {
                text = "[binary data]";
            }
            break;
        default: text = "[binary data]";
        }
        out[m->key] = text;
    }
    zyr_list_free(list);
    return out;
}

std::pair<bool, std::string> ZyrCertificateInterface::getPublicKey(const zyr_cert_t* cert, const std::string& format)
{
    // The SDK returns a C string that this method must release with free; it is copied first. A
    // null certificate and a failed conversion give the same result.
    char* text = cert ? zyr_cert_get_pkey_str(cert, format.c_str()) : nullptr;
    if (!text)
        return {false, std::string()};
    std::string out(text);
    free(text);
    return {true, out};
}

std::pair<bool, std::string> ZyrCertificateInterface::getPublicKeyFromPath(const std::string& path,
                                                                           const std::string& format)
{
    return s_withFile(path, std::pair<bool, std::string>{false, std::string()},
                      [&](zyr_cert_t* c) { return getPublicKey(c, format); });
}

std::string ZyrCertificateInterface::getPublicKeyHash(const zyr_cert_t* cert)
{
    // The hash is left uninitialised, so it may be used only after the SDK call has returned 0.
    zyr_hash_fast_t hash;
    if (!cert || zyr_cert_get_pkey_hash(cert, &hash) != 0)
        return std::string();
    return s_hashText(hash);
}

std::pair<bool, std::vector<uint8_t>> ZyrCertificateInterface::serializePublicKey(const zyr_cert_t* cert)
{
    if (!cert || !cert->enc_key)
        return {false, {}};
    size_t size = 0;
    uint8_t* bytes = zyr_enc_key_serialize_pub_key(cert->enc_key, &size);
    // A buffer with size zero counts as failure too, and is still released; free accepts null, so
    // one branch serves both cases.
    if (!bytes || size == 0) {
        free(bytes);
        return {false, {}};
    }
    std::vector<uint8_t> out(bytes, bytes + size);
    free(bytes);
    return {true, out};
}

std::pair<bool, std::vector<uint8_t>> ZyrCertificateInterface::serializePublicKey(const std::string& path)
{
    return s_withFile(path, std::pair<bool, std::vector<uint8_t>>{false, {}},
                      [](zyr_cert_t* c) { return serializePublicKey(c); });
}

// Judges the text alone and does not touch the disk. The extensions match anywhere, so
// "my.cert.old" counts as a path.
bool ZyrCertificateInterface::isFilePath(const std::string& text)
{
    if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
        text.find(".vcert") != std::string::npos || text.find(".cert") != std::string::npos)
        return true;
    // Recognises a drive prefix without a separator: "C:a" is a path, while "C:" is too short.
    return text.size() >= 3 && text[1] == ':';
}

bool ZyrCertificateInterface::isValidCertificateName(const std::string& name)
{
    // The explicit length of 10 brings the zero byte into the forbidden set; without it the string
    // would end at the ninth character. The ".." test matches anywhere, so "a..b" is refused as
    // well.
    return !name.empty() && name.find("..") == std::string::npos &&
           name.find_first_of(std::string("/\\:*?\"<>|\0", 10)) == std::string::npos;
}

// This check can change the disk: a missing directory is created. A path that exists but is not a
// directory is refused.
bool ZyrCertificateInterface::isValidDirectoryPath(const std::string& path)
{
    if (path.empty())
        return false;
    try {
        std::error_code ec;
        const fs::path p(path);
        // A path that merely does not exist leaves ec clear and goes on to creation; a set ec
        // means its state could not be determined, so nothing is created.
        if (fs::exists(p, ec))
            return fs::is_directory(p, ec);
        if (ec)
            return false;
        fs::create_directories(p, ec);
        return !ec && fs::is_directory(p, ec);
    } catch (...) {
        return false;
    }
}

// A fixed list, not a query to the SDK, so it has to be kept in step by hand.
std::vector<std::string> ZyrCertificateInterface::getSupportedSignatureTypes()
{
    return {"sig_dil", "sig_falcon", "dilithium", "falcon"};
}

ZyrCertificateInterface::AccessKeyType ZyrCertificateInterface::getAccessKeyType(const std::string& path)
{
    return s_withFile(path, Invalid, [](zyr_cert_t* c) {
        if (!c->enc_key)
            return Invalid;
        // The sizes are compared as signed 32-bit numbers. A public size of 32 gives Public when
        // the private size is 0 and Private when it is 64; a private part without a public one
        // gives Invalid.
        const int32_t p = static_cast<int32_t>(c->enc_key->private_key_size);
        const int32_t q = static_cast<int32_t>(c->enc_key->public_key_size);
        if (q >= 1 && p == 0)
            return Public;
        if (q >= 1 && p >= 1)
            return Private;
        return Invalid;
    });
}

// Builds a new certificate from the source's public key and metadata; no private key bytes are
// read. The source is left unchanged and stays with its owner.
ZyrCertificateInterface::CertificateResult ZyrCertificateInterface::createPublicCertificateFromCertificate(
    const zyr_cert_t* source, const std::string& newName)
{
    if (!source)
        return s_fail("Source certificate is null");
    if (!source->enc_key)
        return s_fail("Source certificate has no encryption key");
    if (!source->enc_key->public_key || source->enc_key->public_key_size == 0)
        return s_fail("Source certificate has no public key data");
    if (!isValidCertificateName(newName))
        return s_fail("Invalid new certificate name");
    zyr_cert_t* cert = zyr_cert_new(newName.c_str());
    if (!cert)
        return s_fail("Failed to create new certificate");
    zyr_enc_key_t* key = zyr_enc_key_new(source->enc_key->type);
    if (!key) {
        zyr_cert_delete(cert);
        return s_fail("Failed to create new encryption key");
    }
    // The public key goes across in its serialised form: the in-memory key record of a type
    // may hold pointers of its own, which a byte copy would share between the two keys.
    size_t size = 0;
    uint8_t* pub = zyr_enc_key_serialize_pub_key(source->enc_key, &size);
    // Short-circuiting matters here: deserialising runs only when serialising gave a non-empty
    // buffer. The buffer is released straight after, on success and failure alike.
    const bool copied = pub && size && zyr_enc_key_deserialize_pub_key(key, pub, size) == 0;
    free(pub);
    if (!copied) {
        // The key is not attached to the certificate yet, so both have to be deleted separately.
        zyr_enc_key_delete(key);
        zyr_cert_delete(cert);
        return s_fail("Failed to allocate memory for public key data");
    }
    // Attached only once the public key is in place, so no certificate leaves here with an empty
    // key.
    cert->enc_key = key;
    zyr_list_t* list = source->metadata ? zyr_binary_tree_inorder_list(source->metadata) : nullptr;
    for (zyr_list_t* n = list; n; n = n->next) {
        const auto* m = static_cast<const zyr_cert_metadata_t*>(n->data);
        if (m && m->key)
            zyr_cert_add_meta(cert, m->key, static_cast<zyr_cert_metadata_type_t>(m->type), m->value, m->length);
    }
    zyr_list_free(list);
    return s_ok(cert);
}

zyr_enc_key_t* ZyrCertificateInterface::getPrivateKeyFromCertificate(const zyr_cert_t* cert)
{
    if (!cert)
        return nullptr;
    // The SDK call takes an array of non-const pointers, so the certificate is passed as an array
    // of one with const cast away.
    zyr_cert_t* one = const_cast<zyr_cert_t*>(cert);
    zyr_enc_key_t* key = zyr_cert_get_keys_from_certs(&one, 1, 0);
    // Both the size and the pointer are tested. A key without private data is deleted here, so the
    // caller receives either a usable private key or null and has nothing else to release.
    if (key && key->private_key_size && key->private_key)
        return key;
    if (key)
        zyr_enc_key_delete(key);
    return nullptr;
}

// Returns the whole signature record as bytes, header included, in the form that the
// verifySignature overloads accept. Empty data is refused here just as it is on verification.
std::pair<bool, std::vector<uint8_t>> ZyrCertificateInterface::createSignature(const zyr_cert_t* cert,
                                                                               const std::vector<uint8_t>& data)
{
    if (!cert || !cert->enc_key || data.empty())
        return {false, {}};
    zyr_sign_t* sign =
        zyr_sign_create_with_hash_type(cert->enc_key, data.data(), data.size(), ZYR_SIGN_HASH_TYPE_DEFAULT);
    if (!sign)
        return {false, {}};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(sign);
    // The record is one contiguous block, so its full size is asked of the SDK; sizeof would not
    // count the variable part.
    std::vector<uint8_t> out(bytes, bytes + zyr_sign_get_size(sign));
    free(sign);
    return {true, out};
}

std::pair<bool, std::vector<uint8_t>> ZyrCertificateInterface::createSignature(const std::string& path,
                                                                               const std::vector<uint8_t>& data)
{
    return s_withFile(path, std::pair<bool, std::vector<uint8_t>>{false, {}},
                      [&](zyr_cert_t* c) { return createSignature(c, data); });
}

// The output signature is written only on success, so a failed call leaves the caller's vector as
// it was. Load and signing failures share one message.
std::pair<bool, std::string> ZyrCertificateInterface::signData(const std::string& path,
                                                               const std::vector<uint8_t>& data,
                                                               std::vector<uint8_t>& signature)
{
    if (path.empty())
        return {false, "Certificate path is empty"};
    if (data.empty())
        return {false, "Data is empty"};
    auto r = createSignature(path, data);
    if (!r.first)
        return {false, "createSignature failed"};
    signature = std::move(r.second);
    return {true, std::string()};
}

bool ZyrCertificateInterface::verifySignature(const zyr_cert_t* cert, const std::vector<uint8_t>& data,
                                              const std::vector<uint8_t>& signature)
{
    // The size checks come before the cast below, because the SDK follows the sizes declared in
    // the record and would otherwise read beyond the vector.
    if (!cert || data.empty() || signature.size() <= 13 || !s_recordFits(signature.data(), signature.size()))
        return false;
    const auto* sign = reinterpret_cast<const zyr_sign_t*>(signature.data());
    // This proves only that the record matches the key it carries, which anyone can arrange with a
    // key of their own. The hash comparison below ties that key to the certificate.
    if (zyr_sign_verify_by_pkey(sign, data.data(), data.size(), nullptr) != 0)
        return false;
    zyr_hash_fast_t signer, own;
    // The two SDK calls report success differently: the first returns true, the second 0. Both
    // hashes are filled before memcmp runs.
    return zyr_sign_get_pkey_hash(sign, &signer) && zyr_cert_get_pkey_hash(cert, &own) == 0 &&
           memcmp(signer.raw, own.raw, sizeof(own.raw)) == 0;
}

bool ZyrCertificateInterface::verifySignature(const std::string& path, const std::vector<uint8_t>& data,
                                              const std::vector<uint8_t>& signature)
{
    return s_withFile(path, false, [&](zyr_cert_t* c) { return verifySignature(c, data, signature); });
}

bool ZyrCertificateInterface::verifySignature(const uint8_t* signature, size_t signatureSize, const uint8_t* data,
                                              size_t dataSize, const std::string& expectedHash)
{
    if (!signature || signatureSize < ZYR_SIGN_HEADER_SIZE || !data || dataSize < 1)
        return false;
    // An empty expected hash must be refused, because s_hashText returns empty text on failure and
    // the final comparison would then match. A record of header size has no room for a signature
    // or key.
    if (expectedHash.empty() || signatureSize == ZYR_SIGN_HEADER_SIZE)
        return false;
    if (!s_recordFits(signature, signatureSize))
        return false;
    const auto* sign = reinterpret_cast<const zyr_sign_t*>(signature);
    if (zyr_sign_verify_by_pkey(sign, data, dataSize, nullptr) != 0)
        return false;
    zyr_hash_fast_t hash;
    if (!zyr_sign_get_pkey_hash(sign, &hash))
        return false;
    return s_hashText(hash) == expectedHash;
}

// Makes the directory if needed and leaves the certificate with the caller whether or not saving
// succeeds. Write permission in an existing directory is not tested beforehand, so a lack of it
// shows up as a failed save.
std::pair<bool, std::string> ZyrCertificateInterface::saveCertificate(zyr_cert_t* cert, const std::string& directory)
{
    if (!cert)
        return {false, "Certificate pointer is null"};
    if (!isValidDirectoryPath(directory))
        return {false, "Invalid or non-writable directory path"};
    if (zyr_cert_save_to_folder(cert, directory.c_str()) != 0)
        return {false, "Failed to save certificate to directory"};
    return {true, std::string()};
}

ZyrCertificateInterface::CertificateResult ZyrCertificateInterface::loadCertificate(const std::string& pathOrName)
{
    if (pathOrName.empty())
        return s_fail("Certificate path or name is empty");
    if (isFilePath(pathOrName))
        return loadCertificateFromFileWithoutRegistry(pathOrName);
    // A bare name is not looked up anywhere. A file called "mycert" in the current directory has
    // to be given as "./mycert" to be treated as a path.
    return s_fail("Certificate not found");
}

ZyrCertificateInterface::CertificateResult ZyrCertificateInterface::loadCertificateFromFile(const std::string& path)
{
    return loadCertificateFromFileWithoutRegistry(path);
}

ZyrCertificateInterface::CertificateResult ZyrCertificateInterface::loadCertificateFromFileWithoutRegistry(
    const std::string& path)
{
    if (path.empty())
        return s_fail("File path is empty");
    if (!fs::exists(fs::path(path)))  // other file-system errors reach the caller
        return s_fail("Certificate file does not exist");
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec))
        return s_fail("Certificate path is not a regular file");
    // If the size cannot be read, file_size returns its maximum value and sets ec, so the file
    // goes on to the loader. Only a size known to be zero is refused here.
    if (fs::file_size(fs::path(path), ec) == 0 && !ec)
        return s_fail("Certificate file is empty or invalid");
    // The SDK's loader checks again on what it opened: only a regular file is read, opening
    // never waits (a FIFO would hold a plain stream forever), and the image it read, private
    // key included, is wiped.
    zyr_cert_t* cert = zyr_cert_file_load_unregistered(path.c_str());
    if (!cert)
        return s_fail("Failed to parse certificate data from file");
    return s_ok(cert);
}
