/*
 * Makes a short-lived certificate authority with OpenSSL and issues server certificates from it.
 * The TestAuthority constructor creates the root's key and self-signed certificate and writes the
 * certificate to disk. IssueServer then makes a fresh key on each call, has its certificate signed
 * by the root held in Keys, and writes both as PEM files. Both go through MakeCertificate, which
 * sets fields and extensions before it signs. The root's private key stays in memory and is not
 * written to a file.
 */
#include "platform/Backend/Http/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Platform::Backend {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("test certificates: " + what);
}

EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        Fail("no key");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context is what "hash" and "keyid" are computed from: the first needs the subject's
    // public key, the second the issuer's subject key identifier, so both must be set before the
    // extension is asked for.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        Fail("bad extension");
    // Appends (-1) a copy, so the local extension still has to be freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (itself when `issuer` is null).
X509* MakeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                      bool authority, const std::string& altName, long serial) {
    X509* cert = X509_new();
    // X.509 counts versions from zero: 2 means v3, the version that has extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starts an hour back, so a peer whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (authority) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, signer, NID_subject_alt_name, altName.c_str());
        AddExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last, because the signature covers everything set above.
    if (X509_sign(cert, issuerKey, EVP_sha256()) == 0)
        Fail("cannot sign");
    return cert;
}

void WriteCertificate(const std::filesystem::path& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || !PEM_write_X509(f, cert))
        Fail("cannot write " + path.string());
    std::fclose(f);
}

void WriteKey(const std::filesystem::path& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || !PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr))
        Fail("cannot write " + path.string());
    std::fclose(f);
}

bool IsAddress(const std::string& host) {
    return host.find_first_not_of("0123456789.") == std::string::npos || host.find(':') != std::string::npos;
}

} // namespace

struct TestAuthority::Keys {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Both free functions accept null, so half-filled Keys can be destroyed too.
    ~Keys() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TestAuthority::TestAuthority(const std::filesystem::path& folder, const std::string& name)
    : folder_(folder), name_(name), keys_(new Keys) {
    std::filesystem::create_directories(folder);
    keys_->key = NewKey();
    keys_->cert = MakeCertificate(keys_->key, name + " root", nullptr, keys_->key, true, "", 1);
    certificateFile_ = folder / (name + ".pem");
    WriteCertificate(certificateFile_, keys_->cert);
}

TestAuthority::~TestAuthority() {
    delete keys_;
}

CertificateFiles TestAuthority::IssueServer(const std::string& host) const {
    // Shared by all authorities of the process. The root has serial 1 and the first server
    // certificate gets 101.
    static long serial = 100;
    EVP_PKEY* key = NewKey();
    std::string alt = (IsAddress(host) ? "IP:" : "DNS:") + host;
    X509* cert = MakeCertificate(key, host, keys_->cert, keys_->key, false, alt, ++serial);
    // Name "title" and host "localhost" give title-localhost.pem and title-localhost.key; issuing
    // for the same host again overwrites them.
    CertificateFiles files{folder_ / (name_ + "-" + host + ".pem"), folder_ / (name_ + "-" + host + ".key")};
    WriteCertificate(files.Certificate, cert);
    WriteKey(files.Key, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

} // namespace Platform::Backend
