#pragma once
// Utf8: UTF-8 text as code points, for text that comes from outside (typed, stored, other players).
//
//   Decode          the code points; each invalid or cut-off sequence reads as one U+FFFD
//   Encode          code points back to UTF-8 (surrogates and values past U+10FFFF as U+FFFD)
//   Sanitize        valid UTF-8: the text with every invalid sequence replaced by U+FFFD
//   CodePointCount  the number of code points Decode gives (what length limits count)
//   Truncate        at most N code points, cut between sequences, never inside one
//
// A sequence is invalid when it is overlong, encodes a surrogate or a value past U+10FFFF, or is cut
// short; its bytes up to the first one that does not fit become a single U+FFFD, and decoding goes on
// at that byte.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Text::Utf8 {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Reads one code point at `offset` and moves `offset` past it (by at least one byte). At the end of
// the text it returns U+FFFD and leaves `offset` where it is.
char32_t DecodeOne(std::string_view text, size_t& offset);

std::vector<char32_t> Decode(std::string_view text);
void AppendEncoded(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);
std::string Encode(std::u32string_view codePoints);
std::string Encode(const std::vector<char32_t>& codePoints);

std::string Sanitize(std::string_view text);
bool IsValid(std::string_view text);
size_t CodePointCount(std::string_view text);
// The first `maxCodePoints` code points of `text` (all of it when shorter), with invalid sequences
// replaced like Sanitize.
std::string Truncate(std::string_view text, size_t maxCodePoints);

} // namespace Platform::Text::Utf8
