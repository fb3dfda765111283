#pragma once
// Text helpers of the emotion words, on Unicode code points (ICU), so "Émue" and "émue" are one word.
//   TrimText        without white space at either end
//   LowerText       lower case, in the root locale
//   UpperFirst      the first code point in upper case, the rest as written
//   SplitText       the pieces between each `separator` (an empty text gives one empty piece)
//   IsHexColour     six hexadecimal digits RRGGBB

#include <string>
#include <string_view>
#include <vector>

namespace Kindness {

std::string TrimText(std::string_view text);
std::string LowerText(std::string_view text);
std::string UpperFirst(std::string_view text);
std::vector<std::string> SplitText(std::string_view text, char separator);
bool IsHexColour(std::string_view text);

} // namespace Kindness
