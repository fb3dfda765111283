#pragma once
// The offline title's account scripts. "changePassword" (CloudScript) {token, password} sets the
// caller's e-mail login password: only with the caller's own current entity token, a password of 6
// to 100 characters (code points), kept as the title keeps every password (a salted digest). Its
// refusals are execution errors; the password never reaches a reply or a log.

#include "platform/Backend/LocalTitle.h"

namespace Orvane::Tessary::Network::LocalFunctions {

inline constexpr size_t MinPasswordLength = 6;
inline constexpr size_t MaxPasswordLength = 100;

void RegisterAccountFunctions(Platform::Backend::LocalTitle& title);

} // namespace Orvane::Tessary::Network::LocalFunctions
