#pragma once
// The readable, qualified name of a class ("Orvane::Tessary::SaveSystem::Default::SyncerLocalStateV1").

#include <string>
#include <typeinfo>

namespace Orvane::Tessary::SaveSystem {

std::string TypeNameOf(const std::type_info& info);

} // namespace Orvane::Tessary::SaveSystem
