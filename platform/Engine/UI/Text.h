#pragma once
// Text: a graphic showing UTF-8 text laid out in its rectangle (Text::TextLayout with the shared
// DejaVu Sans font). Invalid bytes show as U+FFFD. With richText off the markup shows as written,
// which is how outside text (other players', typed) is shown; put outside text into a rich field only
// through RichText::Escape.
// maxVisibleCharacters (-1: all) limits how many characters show, from the start; per-character
// offsets move single characters when drawn (typing and wobble effects). Links are the rich text's
// <link=id> spans; LinkAt finds the one under a screen point.

#include "platform/Core/Vector.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Text/TextLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine::UI {

class Text : public Graphic, public ILayoutElement {
public:
    using HorizontalAlignment = Platform::Text::HorizontalAlignment;
    using VerticalAlignment = Platform::Text::VerticalAlignment;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

    float FontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return settings_.bold; }
    void SetBold(bool bold);
    bool Italic() const { return settings_.italic; }
    void SetItalic(bool italic);
    HorizontalAlignment Horizontal() const { return settings_.horizontal; }
    VerticalAlignment Vertical() const { return settings_.vertical; }
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v);
    bool Wrap() const { return settings_.wrap; }
    void SetWrap(bool wrap);
    bool RichText() const { return settings_.richText; }
    void SetRichText(bool rich);

    // -1 shows every character.
    int MaxVisibleCharacters() const { return maxVisible_; }
    void SetMaxVisibleCharacters(int count) { maxVisible_ = count < 0 ? -1 : count; }
    // Characters in the text as shown (markup stripped; line breaks count).
    int CharacterCount() const;
    // How many of them show now.
    int VisibleCharacterCount() const;

    // A drawing offset for the character at `index` (in CharacterCount() order).
    void SetCharacterOffset(int index, Core::Vector2 offset);
    Core::Vector2 CharacterOffset(int index) const;
    void ClearCharacterOffsets() { offsets_.clear(); }

    // The layout for the current text, settings and rectangle (laid out again only after a change).
    const Platform::Text::TextLayout& Layout() const;
    // Ids of the links in order.
    std::vector<std::string> LinkIds() const;
    std::optional<std::string> LinkAt(Core::Vector2 screenPoint) const;

    // Unwrapped width, and the height at the current width.
    Core::Vector2 PreferredSize() const override;

private:
    void Changed();

    std::string text_;
    Platform::Text::LayoutSettings settings_{.fontSize = 36};
    int maxVisible_ = -1;
    std::vector<Core::Vector2> offsets_;
    mutable std::optional<Platform::Text::TextLayout> layout_;
    mutable Core::Vector2 laidOutSize_{};
};

} // namespace Platform::Engine::UI
