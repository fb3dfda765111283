#include "game/PotGifts/LoadSendGiftPanel.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Item/Item.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/MessageDialogues.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"
#include "platform/Core/Random.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/PlayerPrefs.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Tween/ColorTweens.h"
#include "platform/Tween/Runner.h"

namespace Engine = Platform::Engine;
namespace Backend = Platform::Backend;
using Platform::Tween::Ease;

const std::array<const char*, 5> LoadSendGiftTopInputPanel::DefaultSendTexts{
    "Enjoy this lovely gift on me!", "You deserve something nice to brighten your day.",
    "Have this pot on me to add to your collection!", "Thinking of you with this little treat!",
    "Thank you for being part of this community!"};

namespace {

void ShowBackground(const Engine::Ref<Engine::GameObject>& normal,
                    const Engine::Ref<Engine::GameObject>& error, bool empty) {
    if (auto* n = normal.Get())
        n->SetActive(!empty);
    if (auto* e = error.Get())
        e->SetActive(empty);
}

// Fades the group on `object` to clear over `seconds`, then runs `done`; at once without a group.
void FadeGroupOut(Engine::GameObject& object, double seconds, std::function<void()> done) {
    auto* group = object.GetComponent<Engine::UI::CanvasGroup>();
    auto* runner = Platform::Tween::Runner::TryCurrent();
    if (!group || !runner) {
        done();
        return;
    }
    Engine::Ref<Engine::UI::CanvasGroup> ref(group);
    runner
        ->To<float>([ref] { return ref ? ref->alpha : 0.f; },
                    [ref](float a) {
                        if (auto* g = ref.Get())
                            g->alpha = a;
                    },
                    0.f, seconds)
        .SetEase(Ease::OutCirc)
        .SetTarget(group)
        .OnComplete(std::move(done));
}

} // namespace

// ---------------------------------------------------------------- the form

void LoadSendGiftTopInputPanel::Start() {
    Engine::Ref<LoadSendGiftTopInputPanel> self(this);
    for (auto* field : {MessageText.Get(), FromText.Get()}) {
        if (!field)
            continue;
        field->SetCharacterLimit(field == MessageText.Get() ? MessageCharacterLimit : FromCharacterLimit);
        Engine::Ref<Engine::UI::InputField> input(field);
        field->OnValueChanged
            .Add([self, input](const std::string&) {
                if (self && input)
                    self->OnTextChanged(*input);
            })
            .Detach();
    }
    if (auto* message = MessageText.Get())
        message->SetText(DefaultSendTexts[static_cast<size_t>(Platform::Core::Random::Range(0, 5))]);
    if (auto* from = FromText.Get())
        from->SetText(DefaultFromText);
}

std::pair<std::string, std::string> LoadSendGiftTopInputPanel::GetUserInputTexts() const {
    return {MessageText ? MessageText->GetText() : std::string(),
            FromText ? FromText->GetText() : std::string()};
}

void LoadSendGiftTopInputPanel::OnTextChanged(Engine::UI::InputField& input) {
    const bool empty = input.GetText().empty();
    if (&input == MessageText.Get())
        ShowBackground(NormalMessageTextBackground, ErrorMessageTextBackground, empty);
    else if (&input == FromText.Get())
        ShowBackground(NormalFromTextBackground, ErrorFromTextBackground, empty);
    if (empty) {
        if (InputErrorCallback)
            InputErrorCallback();
        return;
    }
    auto [message, from] = GetUserInputTexts();
    if (!message.empty() && !from.empty() && InputSuccessCallback)
        InputSuccessCallback();
}

// ---------------------------------------------------------------- the finish bar

void LoadSendGiftBottomPanel::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void LoadSendGiftBottomPanel::SetFinishButtonStatus(bool enabled) {
    if (auto* button = FinishButton.Get())
        button->SetInteractable(enabled);
}

void LoadSendGiftBottomPanel::FinishButtonPressed() {
    MetricsLog::Event("SendGift");
    auto* app = Engine::Application::TryCurrent();
    const bool warned = app && app->Prefs().HasKey(WarningShowedKey);
    if (!warned && !sensitivePopUpShown && WarningTemplate.IsValid() && factory_) {
        auto* parent = GetGameObject().GetTransform().Parent();
        Engine::GameObject& warning =
            parent ? factory_->Instantiate(WarningTemplate, *parent) : factory_->Instantiate(WarningTemplate);
        if (auto* popup = warning.GetComponent<LoadSendGiftWarning>())
            popup->Bar = this;
        auto& children = warning.GetTransform();
        if (children.ChildCount() >= 2)
            if (auto* helper = AnimationHelper::instance.Get())
                helper->ObjectScaleAndGreyBackgroundFadeIn(children.GetChild(1).GetGameObject(),
                                                           children.GetChild(0).GetGameObject());
        return;
    }
    if (SendGiftCallback)
        SendGiftCallback();
}

void LoadSendGiftBottomPanel::WarningClosed(bool doNotShowAgain) {
    if (doNotShowAgain)
        if (auto* app = Engine::Application::TryCurrent()) {
            app->Prefs().SetInt(WarningShowedKey, 1);
            app->Prefs().Save();
        }
    sensitivePopUpShown = true;
}

void LoadSendGiftWarning::ButtonPressed() {
    if (auto* bar = Bar.Get())
        bar->WarningClosed(DoNotShowAgainToggle && DoNotShowAgainToggle->IsOn());
    GetGameObject().Destroy();
}

// ---------------------------------------------------------------- the panel

void LoadSendGiftPanel::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
    Platform::DI::Optional<Backend::IClient> client) {
    factory_ = std::move(factory);
    accounts_ = accounts.Ptr();
    client_ = client.Ptr();
}

void LoadSendGiftPanel::DisplayPotImage(const std::shared_ptr<::Item>& pot) {
    potToSend = pot;
    if (auto* image = PotImage.Get(); image && pot)
        ShowPotPicture(*image, pot->GetItemSpriteReference().RuntimeKey);
}

void LoadSendGiftPanel::GiftButtonPressed() {
    if (form_ || bar_ || sent_ || !factory_)
        return;
    if (auto* description = GiftDescriptionBottomPanel.Get())
        description->SetActive(false);
    auto& here = GetGameObject().GetTransform();
    auto* form = InputPanelTemplate.IsValid() ? factory_->Instantiate(InputPanelTemplate, here)
                                                    .GetComponentInChildren<LoadSendGiftTopInputPanel>(true)
                                              : nullptr;
    auto* bar = FinishBarTemplate.IsValid() ? factory_->Instantiate(FinishBarTemplate, here)
                                                  .GetComponentInChildren<LoadSendGiftBottomPanel>(true)
                                            : nullptr;
    if (!form || !bar) {
        Log::Error("The send-gift panel has no form or finish bar");
        return;
    }
    form_ = form;
    bar_ = bar;
    Engine::Ref<LoadSendGiftBottomPanel> barRef(bar);
    form->InputSuccessCallback = [barRef] {
        if (auto* b = barRef.Get())
            b->SetFinishButtonStatus(true);
    };
    form->InputErrorCallback = [barRef] {
        if (auto* b = barRef.Get())
            b->SetFinishButtonStatus(false);
    };
    Engine::Ref<LoadSendGiftPanel> self(this);
    bar->SendGiftCallback = [self] {
        if (auto* panel = self.Get())
            panel->SendGift();
    };
}

void LoadSendGiftPanel::SendGift() {
    // One send per panel: a press while the form fades out sends nothing more.
    if (sent_)
        return;
    sent_ = true;
    if (auto* description = GiftDescriptionBottomPanel.Get())
        description->SetActive(false);
    if (auto* pot = PotImage.Get())
        pot->GetGameObject().SetActive(false);
    auto texts = form_ ? form_->GetUserInputTexts() : std::pair<std::string, std::string>{};
    if (auto* bar = bar_.Get())
        bar->SetFinishButtonStatus(false);
    Upload(Engine::Ref<LoadSendGiftPanel>(this), texts.first, texts.second).Forget();

    Engine::Ref<LoadSendGiftPanel> self(this);
    if (auto* form = form_.Get()) {
        Engine::Ref<Engine::GameObject> formObject(&form->GetGameObject());
        FadeGroupOut(form->GetGameObject(), FormFadeSeconds, [formObject] {
            if (auto* o = formObject.Get())
                o->Destroy();
        });
    }
    if (auto* bar = bar_.Get()) {
        Engine::Ref<Engine::GameObject> barObject(&bar->GetGameObject());
        FadeGroupOut(bar->GetGameObject(), FormFadeSeconds, [self, barObject] {
            if (auto* o = barObject.Get())
                o->Destroy();
            if (auto* panel = self.Get())
                panel->Flash();
        });
    } else {
        Flash();
    }
    if (ConfirmationPopupTemplate.IsValid() && factory_)
        confirmation_ = &factory_->Instantiate(ConfirmationPopupTemplate, GetGameObject().GetTransform());
}

void LoadSendGiftPanel::Flash() {
    auto* runner = Platform::Tween::Runner::TryCurrent();
    if (!WhitePanelTemplate.IsValid() || !factory_ || !runner) {
        if (auto* gift = GiftImage.Get())
            gift->SetActive(false);
        return;
    }
    Engine::GameObject& white = factory_->Instantiate(WhitePanelTemplate, GetGameObject().GetTransform());
    // The flash lights up the scene beneath the confirmation, never the confirmation itself.
    if (auto* confirmation = confirmation_.Get())
        white.GetTransform().SetSiblingIndex(confirmation->GetTransform().GetSiblingIndex());
    auto* graphic = white.GetComponent<Engine::UI::Image>();
    if (!graphic) {
        white.Destroy();
        return;
    }
    Engine::Ref<Engine::UI::Image> image(graphic);
    auto setAlpha = [image](float a) {
        if (auto* i = image.Get()) {
            auto c = i->Color();
            c.a = a;
            i->SetColor(c);
        }
    };
    setAlpha(0);
    Engine::Ref<LoadSendGiftPanel> self(this);
    Engine::Ref<Engine::GameObject> whiteRef(&white);
    runner->To<float>([image] { return image ? image->Color().a : 0.f; }, setAlpha, 1.f, FlashSeconds)
        .SetEase(Ease::OutCirc)
        .SetTarget(graphic)
        .OnComplete([self, image, setAlpha, whiteRef, runner] {
            if (auto* panel = self.Get())
                if (auto* gift = panel->GiftImage.Get())
                    gift->SetActive(false);
            if (!image)
                return;
            runner->To<float>([image] { return image ? image->Color().a : 0.f; }, setAlpha, 0.f, FlashSeconds)
                .SetEase(Ease::InCirc)
                .SetTarget(static_cast<const void*>(image.Get()))
                .OnComplete([whiteRef] {
                    if (auto* w = whiteRef.Get())
                        w->Destroy();
                });
        });
}

void LoadSendGiftPanel::ConfirmationClosed() {
    GetGameObject().Destroy();
}

Platform::Async::Task<void> LoadSendGiftPanel::Upload(Engine::Ref<LoadSendGiftPanel> self,
                                                      std::string message, std::string from) {
    if (!self || !self->potToSend) {
        Log::Error("The pot to be sent is null");
        co_return;
    }
    auto accounts = self->accounts_;
    auto client = self->client_;
    if (!client) {
        Log::Error("The gift cannot be sent without the backend");
        co_return;
    }
    if (accounts && !accounts->LoggedIn()) {
        try {
            co_await accounts->Login(false);
        } catch (const std::exception& e) {
            Log::Error(std::string("The gift could not be sent: the login failed (") + e.what() + ")");
            co_return;
        }
    }
    Backend::UpdateUserDataRequest update;
    update.Data = {{MessageKey, std::move(message)}, {FromKey, std::move(from)}};
    client->UpdateUserData(
        update,
        [self, client](const Backend::UpdateUserDataResult&) {
            Backend::ExecuteCloudScriptRequest script;
            script.FunctionName = TagScript;
            script.FunctionParameter = {{"tagName", GiftTag}};
            client->ExecuteCloudScript(
                script,
                [self](const Backend::ExecuteCloudScriptResult& result) {
                    if (result.Error) {
                        Backend::Error error;
                        error.ErrorMessage = result.Error->Error + ": " + result.Error->Message;
                        if (auto* panel = self.Get())
                            panel->ShowUploadError(error);
                        return;
                    }
                    Platform::Core::Console::Log("Set player tag successfully");
                },
                [self](const Backend::Error& error) {
                    if (auto* panel = self.Get())
                        panel->ShowUploadError(error);
                });
        },
        [self](const Backend::Error& error) {
            if (auto* panel = self.Get())
                panel->ShowUploadError(error);
        });
}

void LoadSendGiftPanel::ShowUploadError(const Backend::Error& error) {
    Log::Error("The gift's message could not be sent: " + error.ErrorMessage);
    if (!ErrorDialogTemplate.IsValid() || !factory_)
        return;
    auto* parent = GetGameObject().GetTransform().Parent();
    Engine::GameObject& dialog = parent ? factory_->Instantiate(ErrorDialogTemplate, *parent)
                                        : factory_->Instantiate(ErrorDialogTemplate);
    if (auto* errorDialogue = dialog.GetComponentInChildren<LoadErrorDialogue>(true))
        errorDialogue->DisplayGeneralError(ErrorTitle, ErrorDescription, error.Code, error.ErrorMessage);
}
