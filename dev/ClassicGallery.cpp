#include "dev/ClassicGallery.h"

#include "game/Actions/FadeCanvasGroupAction.h"
#include "game/Actions/ToggleActions.h"
#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/ModalClassic/IManager.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/Popups.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;

const Color Sky{0.42f, 0.55f, 0.8f, 1};
const Color Ink{0.16f, 0.3f, 0.22f, 1};

using Say = std::function<void(const std::string&)>;

GameObject& GalleryRow(GameObject& column, const std::string& name, float height) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    return o;
}

Text& Caption(GameObject& parent, const std::string& name, const std::string& text, float size, Color color) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Text& t = o.AddComponent<Text>();
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    t.SetText(text);
    return t;
}

GameObject& GalleryButton(GameObject& column, const std::string& name, const std::string& text) {
    GameObject& o = GalleryRow(column, name, 140);
    o.AddComponent<Image>().SetColor(Sky);
    o.AddComponent<Button>();
    Caption(o, name + "Label", text, 46, Color::White()).SetBold(true);
    return o;
}

// Opens the classic simple dialog and tells when it has closed.
class ClassicDialogOpener final : public Component {
public:
    Say say;
    void InjectDependencies(std::shared_ptr<UI::ModalClassic::IManager> manager) {
        manager_ = std::move(manager);
    }

protected:
    void Awake() override {
        if (auto* button = GetComponent<Button>())
            click_ = button->OnClick.Add([this] { Open(); });
        hidden_ = manager_->ModalHidden().Add([this] {
            if (say)
                say("Classic dialog closed");
        });
    }
    void OnDestroy() override {
        click_.Reset();
        hidden_.Reset();
    }

private:
    void Open() {
        auto data = std::make_shared<UI::ModalClassic::ModalDataDictionary>();
        data->AddValue(manager_->GenericSimpleMessageKey(), ClassicGalleryMessage);
        manager_->ShowGenericSimple(data);
        if (say)
            say("Classic dialog open");
    }

    std::shared_ptr<UI::ModalClassic::IManager> manager_;
    Platform::Subscription click_, hidden_;
};

// Tells when the popup opens and when it is cancelled.
class PopupReporter final : public Component {
public:
    Say say;

protected:
    void Awake() override {
        auto* popup = GetComponent<ShowSimplePopup>();
        if (!popup)
            return;
        opened_ = popup->Opened.Add([this](GameObject& copy) {
            if (say)
                say("Popup open");
            if (auto* closeable = copy.GetComponent<ICancellable>())
                cancelled_ = closeable->Cancelled().Add([this] {
                    if (say)
                        say("Popup closed");
                });
        });
    }
    void OnDestroy() override {
        opened_.Reset();
        cancelled_.Reset();
    }

private:
    Platform::Subscription opened_, cancelled_;
};

} // namespace

void AddClassicGalleryRows(Scene& scene, GameObject& column, Say say) {
    if (!BackButtonManager::Instance())
        scene.CreateGameObject("BackButtonManager").AddComponent<BackButtonManager>();

    GameObject& dialog = GalleryButton(column, "ClassicDialogButton", "Classic dialog");
    dialog.AddComponent<ClassicDialogOpener>().say = say;

    GameObject& popup = GalleryButton(column, "PopupButton", "Popup with a back-key close");
    auto& show = popup.AddComponent<ShowSimplePopup>();
    show.popupTemplate = UI::ClassicTemplates::Shipped().Popup;
    show.blackPanelTemplate = UI::ClassicTemplates::Shipped().BlackPanel;
    popup.AddComponent<ShowPopupOnButton>();
    popup.AddComponent<PopupReporter>().say = say;

    GameObject& trigger = GalleryButton(column, "TriggerButton", "A trigger with two actions");
    GameObject& noteRow = GalleryRow(column, "TriggerNoteRow", 70);
    GameObject& note = noteRow.CreateChild("TriggerNote");
    note.AddComponent<RectTransform>().Stretch();
    auto& group = note.AddComponent<CanvasGroup>();
    group.alpha = 0;
    Caption(note, "TriggerNoteText", "Two actions ran", 40, Ink);
    note.SetActive(false);
    trigger.AddComponent<Actions::Triggers::TriggerActionsOnPressed>();
    auto& appear = trigger.AddComponent<Actions::ToggleSceneObjectAction>();
    appear.targetType = Actions::TargetType::Other;
    appear.other = &note;
    appear.newActiveState = true;
    auto& fade = trigger.AddComponent<UI::Actions::FadeCanvasGroupAction>();
    fade.canvasGroup = &group;
    fade.alpha = 1;
    fade.duration = 0.5f;
}

} // namespace Orvane::Tessary::Dev
