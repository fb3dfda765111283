#include "game/Support/SupportComponents.h"

#include "game/Support/SupportManager.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"

namespace Orvane::Tessary::Support {

void OpenChatOnButton::OnPressed() {
    if (auto* manager = SupportManager::Instance.Get())
        manager->OpenChat();
}

void OpenFaqOnButton::OnPressed() {
    if (auto* manager = SupportManager::Instance.Get())
        manager->OpenFaq();
}

void OpenFaqSectionOnButton::OnPressed() {
    if (auto* manager = SupportManager::Instance.Get())
        manager->OpenFaq(section);
}

void ShowAlertIconIfSupportReplied::Awake() {
    image_ = GetComponent<Platform::Engine::UI::Image>();
}

void ShowAlertIconIfSupportReplied::OnEnable() {
    auto* manager = SupportManager::Instance.Get();
    Show(manager && manager->HasAlerts);
    subscription_ = SupportEventListener::HasAlertsUpdated.Add([this](bool alerts) { Show(alerts); });
}

void ShowAlertIconIfSupportReplied::Show(bool alerts) {
    if (auto* image = image_.Get())
        image->SetEnabled(alerts);
}

void SupportReplyChecker::Start() {
    if (auto* manager = SupportManager::Instance.Get())
        manager->RequestReplyCountUpdate();
}

void SupportReplyChecker::OnEnable() {
    subscription_ = SupportEventListener::VisibilityUpdated.Add([](bool shown) {
        if (shown)
            return;
        if (auto* manager = SupportManager::Instance.Get())
            manager->RequestReplyCountUpdate();
    });
}

void DeactivateBackButtonDuringSupport::OnEnable() {
    subscription_ = SupportEventListener::VisibilityUpdated.Add([](bool shown) {
        if (auto* manager = BackButtonManager::Instance())
            manager->SetIsActive(!shown);
    });
}

} // namespace Orvane::Tessary::Support
