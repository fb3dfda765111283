#pragma once
// The offline title's internal data in its file: the account member "InternalData" and the
// top-level "TitleInternalData", each an object of key -> any JSON value. Used by LocalTitle only.

#include "platform/Backend/Types.h"

#include <map>
#include <string>

namespace Platform::Backend::Detail {

Json InternalDataToJson(const std::map<std::string, Json>& values);
// Reads a member as written above; a member of the wrong shape throws (the file is then unreadable).
std::map<std::string, Json> InternalDataFromJson(const Json& member, const char* name);

} // namespace Platform::Backend::Detail
