#pragma once
// Throw-away certificates for the loopback title's TLS, made at run time with OpenSSL (P-256 keys,
// valid for a day): a root, and server certificates it signs. No key is ever kept in the sources.

#include <filesystem>
#include <string>

namespace Platform::Backend {

struct CertificateFiles {
    std::filesystem::path Certificate; // PEM
    std::filesystem::path Key;         // PEM, unencrypted
};

class TestAuthority {
public:
    // A new root named `name`, its certificate written to `folder`/<name>.pem.
    TestAuthority(const std::filesystem::path& folder, const std::string& name);
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    const std::filesystem::path& CertificateFile() const { return certificateFile_; }
    // A server certificate signed by this root for `host` (an IP address or a DNS name).
    CertificateFiles IssueServer(const std::string& host) const;

    struct Keys;

private:
    std::filesystem::path folder_;
    std::string name_;
    std::filesystem::path certificateFile_;
    Keys* keys_;
};

} // namespace Platform::Backend
