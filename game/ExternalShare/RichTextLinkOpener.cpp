/*
 * Colours the links of a rich text and opens the one that is tapped. Start rewrites the text once
 * through ColourLinks; after that a tap is turned into a link id, which clicked_ remembers and the
 * URL opener receives. On an id's first tap Recolour swaps the colour tag. It searches for the tag
 * built from unclickedColor, so that colour must stay the same after Start.
 */
#include "game/ExternalShare/RichTextLinkOpener.h"

#include "platform/Device/UrlOpener.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Orvane::Tessary::ExternalShare {

namespace {
constexpr std::string_view LinkOpen = "<link=", LinkClose = "</link>", ColourClose = "</color>";

std::string ColourTag(Platform::Core::Color colour) {
    return "<color=" + RichTextLinkOpener::HexColour(colour) + ">";
}
} // namespace

void RichTextLinkOpener::InjectDependencies(std::shared_ptr<Platform::Device::IUrlOpener> urlOpener) {
    urlOpener_ = std::move(urlOpener);
}

std::string RichTextLinkOpener::HexColour(Platform::Core::Color colour) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // The "#", six digits and the terminator fill the eight bytes exactly. Clamping keeps each
    // channel to two digits: 0.5 gives 127.5, rounded to 128, written 80.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", channel(colour.r), channel(colour.g), channel(colour.b));
    return buf;
}

std::string RichTextLinkOpener::ColourLinks(const std::string& text, Platform::Core::Color colour) {
    const std::string tag = ColourTag(colour);
    std::string out;
    size_t at = 0;
    while (true) {
        size_t open = text.find(LinkOpen, at);
        // A missing "<link=" and a tag without its ">" both leave npos here, so one check ends the
        // loop and the rest is copied unchanged.
        size_t openEnd = open == std::string::npos ? open : text.find('>', open);
        if (openEnd == std::string::npos)
            break;
        size_t close = text.find(LinkClose, openEnd);
        out.append(text, at, openEnd + 1 - at);
        out += tag;
        if (close == std::string::npos) { // a link left open runs to the end
            at = openEnd + 1;
            break;
        }
        out.append(text, openEnd + 1, close - openEnd - 1);
        out += ColourClose;
        out += LinkClose;
        at = close + LinkClose.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

void RichTextLinkOpener::Start() {
    if (!text)
        text = GetComponent<Platform::Engine::UI::Text>();
    if (auto* t = text.Get()) {
        t->Layout();
        t->SetText(ColourLinks(t->GetText(), unclickedColor));
    }
}

void RichTextLinkOpener::Recolour(const std::string& id) {
    auto* t = text.Get();
    if (!t)
        return;
    std::string s = t->GetText();
    // The tag may hold the id bare or in quotes, so both spellings are tried; if neither is found
    // the text stays as it is.
    for (std::string opening :
         {std::string(LinkOpen) + id + ">", std::string(LinkOpen) + "\"" + id + "\">"}) {
        size_t at = s.find(opening + ColourTag(unclickedColor));
        if (at == std::string::npos)
            continue;
        s.replace(at + opening.size(), ColourTag(unclickedColor).size(), ColourTag(clickedColor));
        t->SetText(std::move(s));
        return;
    }
}

void RichTextLinkOpener::OnPointerClick(Platform::Engine::UI::PointerEventData& e) {
    auto* t = text.Get();
    if (!t)
        return;
    auto id = t->LinkAt(e.position);
    if (!id)
        return;
    if (clicked_.insert(*id).second)
        Recolour(*id);
    if (urlOpener_)
        urlOpener_->OpenUrl(*id);
}

} // namespace Orvane::Tessary::ExternalShare
