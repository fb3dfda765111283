/*
 * Keeps one cached text layout and rebuilds it only when someone asks. Setters store their value
 * and call Changed(), which drops the cache and marks the rectangle for a layout rebuild. Counts,
 * links and the preferred size all read through Layout(), so they agree with each other. The
 * visible limit and the character offsets stay outside the cache, since they do not affect the
 * layout.
 */
#include "platform/Engine/UI/Text.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Text/Font.h"

#include <algorithm>

namespace Platform::Engine::UI {

using Core::Vector2;

void Text::Changed() {
    layout_.reset();
    if (auto* rt = GetComponent<RectTransform>())
        LayoutRebuilder::MarkForRebuild(*rt);
}

void Text::SetText(std::string text) {
    // Setting the same text again keeps the cached layout and asks for no rebuild.
    if (text == text_)
        return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFontSize(float size) {
    // Sizes below 1, including zero and negative ones, become 1.
    settings_.fontSize = std::max(1.0f, size);
    Changed();
}

void Text::SetBold(bool bold) {
    settings_.bold = bold;
    Changed();
}

void Text::SetItalic(bool italic) {
    settings_.italic = italic;
    Changed();
}

void Text::SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
    settings_.horizontal = h;
    settings_.vertical = v;
    Changed();
}

void Text::SetWrap(bool wrap) {
    settings_.wrap = wrap;
    Changed();
}

void Text::SetRichText(bool rich) {
    if (rich == settings_.richText)
        return;
    settings_.richText = rich;
    Changed();
}

const Platform::Text::TextLayout& Text::Layout() const {
    Vector2 size = Rect().Size();
    // A resize does not pass through Changed(), so the size is compared here as well.
    if (!layout_ || size != laidOutSize_) {
        auto s = settings_;
        s.width = size.x;
        s.height = size.y;
        layout_ = Platform::Text::TextLayout::Layout(Platform::Text::Font::Shared(), text_, s);
        laidOutSize_ = size;
    }
    // The reference points into the cache: do not keep it across a setter call or a resize.
    return *layout_;
}

int Text::CharacterCount() const {
    return static_cast<int>(Layout().Characters().size());
}

int Text::VisibleCharacterCount() const {
    int all = CharacterCount();
    return maxVisible_ < 0 ? all : std::min(all, maxVisible_);
}

void Text::SetCharacterOffset(int index, Vector2 offset) {
    if (index < 0)
        return;
    // Grows just far enough, so index 3 on an empty list makes four entries, the skipped ones
    // default. Offsets go by index and survive SetText().
    if (static_cast<size_t>(index) >= offsets_.size())
        offsets_.resize(static_cast<size_t>(index) + 1);
    offsets_[static_cast<size_t>(index)] = offset;
}

Vector2 Text::CharacterOffset(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= offsets_.size())
        return {};
    return offsets_[static_cast<size_t>(index)];
}

std::vector<std::string> Text::LinkIds() const {
    std::vector<std::string> out;
    for (const auto& link : Layout().Links())
        out.push_back(link.id);
    return out;
}

std::optional<std::string> Text::LinkAt(Vector2 screenPoint) const {
    Canvas* canvas = GetCanvas();
    if (!canvas)
        return std::nullopt;
    // The point goes from screen to canvas world to local space. Subtracting the rectangle's
    // corner below then makes it relative to the lower-left, whatever the pivot.
    Core::Vector3 local =
        GetTransform().InverseTransformPoint(canvas->RootCanvas().ScreenToCanvasWorld(screenPoint));
    Core::Rect r = Rect().LocalRect();
    return Layout().LinkAt({local.x - r.x, local.y - r.y});
}

Vector2 Text::PreferredSize() const {
    const auto& layout = Layout();
    return {layout.PreferredWidth(), layout.PreferredHeight()};
}

} // namespace Platform::Engine::UI
