#pragma once
// ExternalShare::RichTextLinkOpener: makes the links of the rich text on its object tappable. When it
// first runs every link's text is coloured (a "<color=#RRGGBB>" tag right after the "<link=id>" tag
// and one "</color>" before its "</link>"); a tap on a link opens its id as a web address (only
// http and https open), and the first tap on each link recolours it as visited. A tap beside the
// links does nothing.

#include "platform/Core/Color.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <memory>
#include <set>
#include <string>

namespace Platform::Engine::UI {
class Text;
}

namespace Orvane::Tessary::ExternalShare {

class RichTextLinkOpener final : public Platform::Engine::Component,
                                 public Platform::Engine::UI::IPointerClickHandler {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> text; // the own object's text when empty
    Platform::Core::Color unclickedColor{0, 0, 1, 1};
    Platform::Core::Color clickedColor{0.5f, 0, 0.5f, 1};

    void InjectDependencies(std::shared_ptr<Platform::Device::IUrlOpener> urlOpener);
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;

    // "#" and two upper-case hex digits per channel (channel x 255, rounded).
    static std::string HexColour(Platform::Core::Color colour);
    // The text with each link's text coloured `colour`.
    static std::string ColourLinks(const std::string& text, Platform::Core::Color colour);
    const std::set<std::string>& ClickedLinks() const { return clicked_; }

protected:
    void Start() override;

private:
    void Recolour(const std::string& id);

    std::shared_ptr<Platform::Device::IUrlOpener> urlOpener_;
    std::set<std::string> clicked_;
};

} // namespace Orvane::Tessary::ExternalShare
