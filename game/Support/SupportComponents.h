#pragma once
// Small scene components around the help desk.
//   OpenChatOnButton / OpenFaqOnButton / OpenFaqSectionOnButton   call the same-named method of the
//                                      live SupportManager when their button is pressed
//   ShowAlertIconIfSupportReplied      its image shows while unread support replies wait: set from
//                                      HasAlerts when enabled, then following HasAlertsUpdated
//   SupportReplyChecker                asks for the unread count when its scene starts, and again each
//                                      time the desk's screens close while it is enabled
//   DeactivateBackButtonDuringSupport  while enabled, the back key is off while the desk is shown

#include "game/UI/OnButtonBase.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <string>

namespace Platform::Engine::UI {
class Image;
}

namespace Orvane::Tessary::Support {

class OpenChatOnButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class OpenFaqOnButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class OpenFaqSectionOnButton final : public OnButtonBase {
public:
    std::string section;

protected:
    void OnPressed() override;
};

class ShowAlertIconIfSupportReplied final : public Platform::Engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { subscription_.Reset(); }

private:
    void Show(bool alerts);
    Platform::Engine::Ref<Platform::Engine::UI::Image> image_;
    Platform::Subscription subscription_;
};

class SupportReplyChecker final : public Platform::Engine::Component {
protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { subscription_.Reset(); }

private:
    Platform::Subscription subscription_;
};

class DeactivateBackButtonDuringSupport final : public Platform::Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override { subscription_.Reset(); }

private:
    Platform::Subscription subscription_;
};

} // namespace Orvane::Tessary::Support
