#include "game/UI/ClassicTemplates.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "platform/Device/UrlOpener.h"

#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/MessageDialogues.h"
#include "game/UI/ModalClassic/Settings.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/Popups.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::UI {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using namespace ClassicParts;
using ModalClassic::ClassicTable;

std::filesystem::path ClassicTemplates::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "Popups.json";
}

const ClassicTemplates& ClassicTemplates::Shipped() {
    static const ClassicTemplates shipped = [] {
        try {
            return FromValues(ScreenValues::Load(DefaultFile()));
        } catch (const ScreenValuesError& e) {
            Log::Error(std::string("The popups keep their own values: ") + e.what());
            return FromValues(ScreenValues());
        }
    }();
    return shipped;
}

namespace {

// A message dialogue's root: the black panel over the whole screen, then the panel (named
// "Dialogue") above it.
template <typename T>
GameObject& DialogueRoot(GameObject& root, const ClassicLook& look, T& dialogue) {
    root.AddComponent<RectTransform>().Stretch();
    Image& black = FullScreenImage(root, "BlackPanel", look.background);
    GameObject& panel = Panel(root, look);
    panel.SetName("Dialogue");
    dialogue.BlackPanel = &black.GetGameObject();
    return panel;
}

Button& ButtonTo(GameObject& column, const ClassicLook& look, const char* name, const char* key,
                 std::function<void()> pressed) {
    Button& button = ButtonRow(column, look, name, ClassicTable, key);
    button.OnClick.Add(std::move(pressed)).Detach();
    return button;
}

Template ErrorDialogueTemplate(const char* name, const ClassicLook& look, bool detailed) {
    return Template(name, [look, detailed](GameObject& root) {
        auto& dialogue = root.AddComponent<LoadErrorDialogue>();
        GameObject& panel = DialogueRoot(root, look, dialogue);
        dialogue.DialogueObject = &panel;
        Text& title = TextRow(panel, "TitleText", look.titleSize * 2.2f, look.titleSize, look.title,
                              ClassicTable, "ErrorDialogueTitle");
        title.SetBold(true);
        dialogue.TitleText = &title;
        float rest = look.panelSize.y - look.titleSize * 2.2f - look.buttonHeight - 240;
        Text& description = TextRow(panel, "DescriptionText", detailed ? rest * 0.62f : rest, look.textSize,
                                    look.text, ClassicTable, "ErrorDialogueDescription");
        description.SetRichText(true);
        dialogue.DescriptionText = &description;
        if (detailed) {
            Text& detail = TextRow(panel, "ErrorMessage", rest * 0.38f, look.textSize * 0.8f, look.text,
                                   nullptr, nullptr);
            detail.SetRichText(false);
            dialogue.ErrorMessage = &detail;
        }
        Ref<LoadErrorDialogue> self = &dialogue;
        ButtonTo(panel, look, "OKButton", "ClassicOK", [self] {
            if (auto* d = self.Get())
                d->OKButtonPressed();
        });
    });
}

} // namespace

ClassicTemplates ClassicTemplates::FromValues(const ScreenValues& values) {
    ClassicTemplates t;

    const Platform::Core::Color black = values.ColorOf("BlackPanel", "color", {0, 0, 0, 1});
    t.BlackPanel = Template("BlackPanel", [black](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor(black);
    });

    const ClassicLook popup = ClassicLook::From(values, "Popup");
    const float imageSize = static_cast<float>(values.Number("Popup", "imageSize", 10, 2000, 220));
    t.Popup = Template("Popup", [popup, imageSize](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& closeable = root.AddComponent<CloseablePopup>();
        GameObject& panel = Panel(root, popup);
        // As tall as what it shows: without a picture, no empty band below the button.
        panel.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        closeable.panel = &panel;
        auto& texts = root.AddComponent<PopupWithHeaderAndBody>();
        Text& header = TextRow(panel, "Header", popup.titleSize * 2, popup.titleSize, popup.title,
                               ClassicTable, "PopupHeader");
        header.SetBold(true);
        texts.header = &header;
        GameObject& picture = panel.CreateChild("PopupImage");
        picture.AddComponent<RectTransform>();
        picture.AddComponent<LayoutElement>().preferredHeight = imageSize;
        Image& image = picture.AddComponent<Image>();
        image.preserveAspect = true;
        root.AddComponent<PopupWithImage>().image = &image;
        picture.SetActive(false); // shown once an image is set
        texts.body = &TextRow(panel, "Body",
                              popup.panelSize.y - popup.titleSize * 2 - imageSize - popup.buttonHeight - 260,
                              popup.textSize, popup.text, ClassicTable, "PopupBody");
        Button& close = ButtonRow(panel, popup, "CloseButton", ClassicTable, "ClassicClose");
        close.GetGameObject().AddComponent<CancelOnButton>().cancellable = &closeable;
        close.GetGameObject().AddComponent<AssignButtonToBackButton>();
    });

    t.ErrorDialogue =
        ErrorDialogueTemplate("ErrorDialogue", ClassicLook::From(values, "ErrorDialogue"), false);
    t.DetailedErrorDialogue = ErrorDialogueTemplate("DetailedErrorDialogue",
                                                    ClassicLook::From(values, "DetailedErrorDialogue"), true);

    const ClassicLook information = ClassicLook::From(values, "InformationDialogue");
    t.InformationDialogue = Template("InformationDialogue", [information, imageSize](GameObject& root) {
        auto& dialogue = root.AddComponent<LoadInformationDialoguePopUp>();
        GameObject& panel = DialogueRoot(root, information, dialogue);
        dialogue.DialogueObject = &panel;
        GameObject& picture = panel.CreateChild("PopupImage");
        picture.AddComponent<RectTransform>();
        picture.AddComponent<LayoutElement>().preferredHeight = imageSize;
        Image& image = picture.AddComponent<Image>();
        image.preserveAspect = true;
        dialogue.PopupImage = &image;
        picture.SetActive(false);
        dialogue.DescriptionText =
            &TextRow(panel, "DescriptionText", information.panelSize.y - information.buttonHeight - 200,
                     information.textSize, information.text, nullptr, nullptr);
        Ref<LoadInformationDialoguePopUp> self = &dialogue;
        ButtonTo(panel, information, "CloseButton", "ClassicOK", [self] {
            if (auto* d = self.Get())
                d->CloseButtonPressed();
        });
    });

    const ClassicLook announcement = ClassicLook::From(values, "Announcement");
    t.Announcement = Template("Announcement", [announcement, black](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& dialogue = root.AddComponent<LoadAnnouncement>();
        dialogue.BlackPanelTemplate = Template("AnnouncementBlackPanel", [black](GameObject& panel) {
            panel.AddComponent<RectTransform>().Stretch();
            panel.AddComponent<Image>().SetColor(black);
        });
        FullScreenImage(root, "Background", announcement.background);
        GameObject& panel = Panel(root, announcement);
        TextRow(panel, "Title", announcement.titleSize * 2, announcement.titleSize, announcement.title,
                ClassicTable, "AnnouncementTitle")
            .SetBold(true);
        TextRow(panel, "Body",
                announcement.panelSize.y - announcement.titleSize * 2 - announcement.buttonHeight * 2 - 280,
                announcement.textSize, announcement.text, ClassicTable, "AnnouncementBody");
        Ref<LoadAnnouncement> self = &dialogue;
        ButtonTo(panel, announcement, "ActionButton", "AnnouncementAction", [self] {
            if (auto* d = self.Get())
                d->ActionButtonPressed();
        });
        ButtonTo(panel, announcement, "CloseButton", "ClassicClose", [self] {
            if (auto* d = self.Get())
                d->CloseButtonPressed();
        });
    });

    const ClassicLook request = ClassicLook::From(values, "PlayerRequestDialogue");
    const std::string formUrl = values.Text("PlayerRequestDialogue", "formUrl", "");
    t.PlayerRequestDialogue = Template("PlayerRequestDialogue", [request, formUrl](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& dialogue = root.AddComponent<LoadPlayerRequestDialogue>();
        dialogue.formUrl = formUrl;
        dialogue.BlackPanel = &FullScreenImage(root, "BlackPanel", request.background).GetGameObject();
        GameObject& panel = Panel(root, request);
        panel.SetName("Dialogue");
        dialogue.Dialogue = &panel;
        TextRow(panel, "Title", request.titleSize * 2, request.titleSize, request.title, ClassicTable,
                "PlayerRequestTitle")
            .SetBold(true);
        TextRow(panel, "Body", request.panelSize.y - request.titleSize * 2 - request.buttonHeight * 2 - 280,
                request.textSize, request.text, ClassicTable, "PlayerRequestBody");
        Ref<LoadPlayerRequestDialogue> self = &dialogue;
        ButtonTo(panel, request, "FormButton", "PlayerRequestGoToForm", [self] {
            if (auto* d = self.Get())
                d->GotoFormButtonPressed();
        });
        ButtonTo(panel, request, "CloseButton", "ClassicClose", [self] {
            if (auto* d = self.Get())
                d->CloseButtonPressed();
        });
    });
    return t;
}

} // namespace Orvane::Tessary::UI
