#include "game/Network/LocalFunctions/AccountFunctions.h"

#include "platform/Text/Utf8.h"

#include <string>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

using Platform::Backend::Json;
using Platform::Backend::LocalTitle;

LocalTitle::FunctionReply ChangePassword(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    const Json& p = call.Parameter;
    if (!p.is_object() || !p.contains("token") || !p["token"].is_string() || !p.contains("password") ||
        !p["password"].is_string())
        return LocalTitle::FunctionReply::Failed("changePassword needs a token and a password");
    if (!title.IsEntityTokenOf(call.PlayFabId, p["token"].get<std::string>()))
        return LocalTitle::FunctionReply::Failed("The entity token is not the caller's");
    const std::string password = p["password"].get<std::string>();
    const size_t length = Platform::Text::Utf8::CodePointCount(password);
    if (length < MinPasswordLength || length > MaxPasswordLength)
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
