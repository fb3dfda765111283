// sign_in_identities: "SignIn.json", the desktop sign-in stand-ins' identities, as they read it.
// Reading gives a name of 1 to 64 printable bytes or says why there is none; it never throws, and
// the same name always gives the same token.
#include "fuzz/FuzzTarget.h"

#include "platform/Device/SignIn/DesktopSignIn.h"

namespace {
constexpr const char* Name = "sign_in_identities";
namespace SignIn = Platform::Device::SignIn;
} // namespace

TESSARY_FUZZ_TARGET(SignInIdentities) {
    static const TessaryFuzz::ScratchFolder folder(Name);
    folder.Reset();
    folder.Write(SignIn::SignInIdentities::FileName, std::span<const uint8_t>(data, size));
    for (const char* service : {"GooglePlay", "Facebook"}) {
        auto entry = SignIn::SignInIdentities::Read(folder.Path(), service);
        if (!entry.Name) {
            TessaryFuzz::Check(!entry.Why.empty(), Name, "no name and no reason");
            continue;
        }
        const std::string& name = *entry.Name;
        TessaryFuzz::Check(!name.empty() && name.size() <= SignIn::SignInIdentities::MaxNameBytes, Name,
                           "a name out of its length");
        for (unsigned char c : name)
            TessaryFuzz::Check(c >= 0x20 && c != 0x7F, Name, "a name with a control character");
        const auto token = SignIn::SignInIdentities::TokenFor(service, name);
        TessaryFuzz::Check(token.size() == 64 && token == SignIn::SignInIdentities::TokenFor(service, name),
                           Name, "the token is not a stable digest");
    }
    return 0;
}
