#pragma once
// A check for a second writer of classic files (the newer save layer's "classic" cipher): its files
// must be byte-identical to the classic writer's for the same text.
#include "game/SaveSystem/Classic/ClassicCipher.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Classic {

// Texts that cover the cases that matter to the format: one byte, exactly one block, a record with
// non-ASCII text, a long text.
std::vector<std::string> ClassicCipherSampleTexts();

// Writes every sample text once through the classic writer and once through `otherWriter` (which must
// create the file it is given), each into `folder`, and returns the texts whose two files differ.
std::vector<std::string> TextsWhereClassicFilesDiffer(
    const std::filesystem::path& folder,
    const std::function<void(const std::filesystem::path& file, std::string_view text)>& otherWriter);

} // namespace Orvane::Tessary::SaveSystem::Classic
