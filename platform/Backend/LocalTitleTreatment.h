#pragma once
// The offline title's treatment assignment in its file: the member "Treatment" of "LocalTitle.json",
// {"Variants": ["..."], "Variables": [{"Name": "...", "Value": "..."}]}. Used by LocalTitle only.

#include "platform/Backend/Types.h"

#include <string>
#include <vector>

namespace Platform::Backend::Detail {

Json TreatmentToJson(const std::vector<std::string>& variants,
                     const std::vector<TreatmentVariable>& variables);
// Reads the member as written above; a member of the wrong shape throws (the file is then unreadable).
void TreatmentFromJson(const Json& treatment, std::vector<std::string>& variants,
                       std::vector<TreatmentVariable>& variables);

} // namespace Platform::Backend::Detail
