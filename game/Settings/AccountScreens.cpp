#include "game/Settings/AccountScreens.h"

#include "game/Settings/AccountUIController.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Settings {

namespace {

using Platform::Engine::GameObject;
using Platform::Engine::Template;
namespace Parts = UI::ClassicParts;

constexpr const char* AccountTable = ::UI::Settings::AccountUIController::StringTable;

// The backdrop over the whole screen (it takes every tap), the panel with its title and body, and the
// buttons below, each with the component that forwards its click.
template <typename... Buttons>
Template AccountScreen(const char* name, const UI::ClassicLook& look, const char* titleKey,
                       const char* bodyKey, Buttons... buttons) {
    return Template(name, [look, titleKey, bodyKey, buttons...](GameObject& root) {
        root.AddComponent<Platform::Engine::UI::RectTransform>().Stretch();
        Parts::FullScreenImage(root, "Backdrop", look.background);
        GameObject& panel = Parts::Panel(root, look);
        Parts::TextRow(panel, "Title", look.titleSize * 2.2f, look.titleSize, look.title, AccountTable,
                       titleKey)
            .SetBold(true);
        const float rest = look.panelSize.y - look.titleSize * 2.2f -
                           static_cast<float>(sizeof...(buttons)) * (look.buttonHeight + 30) - 200;
        Parts::TextRow(panel, "Body", rest, look.textSize, look.text, AccountTable, bodyKey);
        (buttons(panel, look), ...);
    });
}

template <typename Forward>
auto ButtonOf(const char* name, const char* key) {
    return [name, key](GameObject& panel, const UI::ClassicLook& look) {
        Parts::ButtonRow(panel, look, name, AccountTable, key).GetGameObject().AddComponent<Forward>();
    };
}

} // namespace

const AccountScreens& AccountScreens::Shipped() {
    static const AccountScreens shipped = [] {
        try {
            return FromValues(UI::ScreenValues::Load(UI::ClassicTemplates::DefaultFile()));
        } catch (const UI::ScreenValuesError& e) {
            Log::Error(std::string("The account screens keep their own values: ") + e.what());
            return FromValues(UI::ScreenValues());
        }
    }();
    return shipped;
}

AccountScreens AccountScreens::FromValues(const UI::ScreenValues& values) {
    using namespace ::UI::Settings;
    const UI::ClassicLook look = UI::ClassicLook::From(values, "AccountDeletion");
    AccountScreens s;
    s.DeleteInfo =
        AccountScreen("DeleteAccountInfo", look, "DeleteInfoTitle", "DeleteInfoBody",
                      ButtonOf<AccountShowDeleteConfirmButton>("DeleteInfoContinue", "DeleteInfoContinue"),
                      ButtonOf<AccountCloseDeleteScreensButton>("DeleteInfoCancel", "DeleteCancel"));
    s.DeleteConfirmation =
        AccountScreen("DeleteAccountConfirmation", look, "DeleteConfirmTitle", "DeleteConfirmBody",
                      ButtonOf<AccountDeleteButton>("DeleteConfirmButton", "DeleteConfirmButton"),
                      ButtonOf<AccountCloseDeleteScreensButton>("DeleteConfirmCancel", "DeleteCancel"));
    s.DeleteSuccess =
        AccountScreen("DeleteAccountSuccess", look, "DeleteSuccessTitle", "DeleteSuccessBody",
                      ButtonOf<AccountRestartButton>("DeleteSuccessButton", "DeleteSuccessButton"));
    return s;
}

} // namespace Orvane::Tessary::Settings
