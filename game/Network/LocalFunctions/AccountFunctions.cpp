#include "game/Network/LocalFunctions/AccountFunctions.h"

#include <string>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

using Platform::Backend::Json;
using Platform::Backend::LocalTitle;

// Code points of UTF-8 text; nullopt for text that is not UTF-8.
std::optional<size_t> CodePoints(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xE  ? 3
                              : (c >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return std::nullopt;
        i += length;
        ++count;
    }
    return count;
}

LocalTitle::FunctionReply ChangePassword(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    const Json& p = call.Parameter;
    if (!p.is_object() || !p.contains("token") || !p["token"].is_string() || !p.contains("password") ||
        !p["password"].is_string())
        return LocalTitle::FunctionReply::Failed("changePassword needs a token and a password");
    if (!title.IsEntityTokenOf(call.PlayFabId, p["token"].get<std::string>()))
        return LocalTitle::FunctionReply::Failed("The entity token is not the caller's");
    const std::string password = p["password"].get<std::string>();
    const auto length = CodePoints(password);
    if (!length || *length < MinPasswordLength || *length > MaxPasswordLength)
        return LocalTitle::FunctionReply::Failed("The password must have 6 to 100 characters");
    if (!title.SetPassword(call.PlayFabId, password))
        return LocalTitle::FunctionReply::Failed("The account has no e-mail login");
    return LocalTitle::FunctionReply::Ok({{"changed", true}});
}

} // namespace

void RegisterAccountFunctions(LocalTitle& title) {
    title.RegisterScript("changePassword", ChangePassword);
}

} // namespace Orvane::Tessary::Network::LocalFunctions
