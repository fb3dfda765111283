/*
 * Drives the detailed card panel: its picture, its list of stage rows, and the full image opened
 * from either. A tap leads through OpenFullImage, a fade to black and ShowFullImage, which hides
 * this panel; CloseFullImage goes the other way. The stage number -1 travels that path as a plain
 * look, while 0 or more also claims the stage. Callbacks hold Engine::Ref values and test them,
 * since their objects may be gone by then. Black panels and the full image are created beside this
 * object, not under it, because it is inactive while the image shows.
 */
#include "game/Plants/PlantCardDetailedPanelDisplayView.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/INPCDialogueManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardDisplayView.h"
#include "game/Plants/PlantCardFullImageDisplayView.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;

void PlantCardDetailedPanelDisplayView::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void PlantCardDetailedPanelDisplayView::DisplayCardImage(const std::string& cardTemplate,
                                                         const std::vector<int>& claimedStages) {
    // The base call comes first because the picture is fetched from the base view afterwards.
    PlantCardViewForwarder::DisplayCardImage(cardTemplate, claimedStages);
    auto* view = baseViewObject.Get();
    Engine::GameObject* picture = view ? view->CardPicture() : nullptr;
    if (!Magnifier || !picture)
        return;
    auto* button = picture->GetComponent<EngineUI::Button>();
    if (!button)
        button = &picture->AddComponent<EngineUI::Button>();
    taps_.push_back(button->OnClick.Add([this] { OpenFullImage(-1); }));
}

void PlantCardDetailedPanelDisplayView::AddLockedCardStage(const std::string& stageText) {
    AddRow(RowKind::Locked, stageText);
}

void PlantCardDetailedPanelDisplayView::AddUnclaimedCardStage(const std::string& stageText) {
    AddRow(RowKind::Unclaimed, stageText);
}

void PlantCardDetailedPanelDisplayView::AddUnlockedCardStage(const std::string& stageText) {
    AddRow(RowKind::Unlocked, stageText);
}

void PlantCardDetailedPanelDisplayView::ChangeCardStageToUnclaimed(int stageIndex,
                                                                   const std::string& stageText) {
    ReplaceRow(stageIndex, RowKind::Unclaimed, stageText);
}

void PlantCardDetailedPanelDisplayView::ChangeCardStageToUnlocked(int stageIndex,
                                                                  const std::string& stageText) {
    ReplaceRow(stageIndex, RowKind::Unlocked, stageText);
}

// Returns null and adds nothing when the list, the template for this kind or the factory is
// missing. A template without a label still gives a row, just without the text.
Engine::GameObject* PlantCardDetailedPanelDisplayView::AddRow(RowKind kind, const std::string& text) {
    Engine::GameObject* list = PlantDetailedInfoObject.Get();
    const Engine::Template& original = kind == RowKind::Unlocked    ? unlockedStageTemplate
                                       : kind == RowKind::Unclaimed ? unclaimedStageTemplate
                                                                    : lockedStageTemplate;
    if (!list || !original.IsValid() || !factory_)
        return nullptr;
    Engine::GameObject& row = factory_->Instantiate(original, list->GetTransform());
    if (auto* label = row.GetComponentInChildren<EngineUI::Text>(true))
        label->SetText(text);
    // The row's number is looked up at the tap instead of being stored now, because rows can be
    // replaced in between. Locked and unlocked rows get no tap handler here.
    if (kind == RowKind::Unclaimed)
        if (auto* button = row.GetComponentInChildren<EngineUI::Button>(true))
            taps_.push_back(button->OnClick.Add([this, self = Engine::Ref<Engine::GameObject>(&row)] {
                if (self)
                    OpenFullImage(RowIndex(*self));
            }));
    return &row;
}

// `index` counts live rows, whereas the place to restore is a sibling index, which can also count
// children waiting to be destroyed; it is therefore read from the old row before that goes.
// Replacing row 2 of five creates the new row and then moves it to the old one's place.
void PlantCardDetailedPanelDisplayView::ReplaceRow(int index, RowKind kind, const std::string& text) {
    const auto rows = Rows();
    if (index < 0 || static_cast<size_t>(index) >= rows.size())
        return;
    Engine::GameObject& old = *rows[static_cast<size_t>(index)];
    const size_t place = old.GetTransform().GetSiblingIndex();
    old.Destroy();
    if (Engine::GameObject* row = AddRow(kind, text))
        row->GetTransform().SetSiblingIndex(place);
}

// Rows waiting to be destroyed can still be children of the list. Counting them would make a
// replaced row appear twice and shift the indexes after it by one.
std::vector<Engine::GameObject*> PlantCardDetailedPanelDisplayView::Rows() const {
    std::vector<Engine::GameObject*> rows;
    if (Engine::GameObject* list = PlantDetailedInfoObject.Get())
        for (Engine::Transform* child : list->GetTransform().Children())
            if (!child->GetGameObject().IsDestroyPending())
                rows.push_back(&child->GetGameObject());
    return rows;
}

// Gives -1 for a row that is no longer live, which OpenFullImage takes as a look without a claim.
int PlantCardDetailedPanelDisplayView::RowIndex(const Engine::GameObject& row) const {
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == &row)
            return static_cast<int>(i);
    return -1;
}

// The panel's own template wins over the helper's generic one. A non-null result implies that the
// AnimationHelper existed, which is why callers then use `instance` without a test. OpenFullImage
// and CloseFullImage take null as the sign to go on without a fade.
Engine::GameObject* PlantCardDetailedPanelDisplayView::CopyBlackPanel() {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    Engine::GameObject* parent = GetGameObject().Parent();
    const Engine::Template& original =
        blackPanelTemplate.IsValid() || !helper ? blackPanelTemplate : helper->GenericBlackPanel();
    if (!helper || !parent || !factory_ || !original.IsValid())
        return nullptr;
    return &factory_->Instantiate(original, parent->GetTransform());
}

void PlantCardDetailedPanelDisplayView::OpenFullImage(int stage) {
    // One full image at a time: a second tap while it opens or is open changes nothing.
    if (fullImage_ || openingFullImage_ || !controller || !factory_ || !fullImageTemplate.IsValid())
        return;
    Engine::GameObject* black = CopyBlackPanel();
    if (!black) {
        ShowFullImage(stage, nullptr);
        return;
    }
    // Covers the gap until fullImage_ is set, so a tap during the fade is turned away at the top.
    // The callback clears it before showing, so the panel can be opened again if ShowFullImage
    // gives up.
    openingFullImage_ = true;
    Engine::Ref<PlantCardDetailedPanelDisplayView> self(this);
    AnimationHelper::instance->ObjectFadeout(
        *black, [self, stage, blackRef = Engine::Ref<Engine::GameObject>(black)] {
            if (!self)
                return;
            self->openingFullImage_ = false;
            self->ShowFullImage(stage, blackRef.Get());
        });
}

void PlantCardDetailedPanelDisplayView::CloseFullImage(Engine::GameObject& image) {
    Engine::Ref<PlantCardDetailedPanelDisplayView> self(this);
    Engine::Ref<Engine::GameObject> imageRef(&image);
    auto close = [self, imageRef] {
        if (imageRef)
            imageRef->Destroy();
        if (self)
            self->GetGameObject().SetActive(true);
    };
    Engine::GameObject* black = CopyBlackPanel();
    if (!black) {
        close();
        return;
    }
    // The image is swapped for the panel in the fade's callback, then the same black panel serves
    // to fade back in.
    AnimationHelper::instance->ObjectFadeout(
        *black, [close, blackRef = Engine::Ref<Engine::GameObject>(black)] {
            close();
            if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && blackRef)
                helper->SceneFadeIn(*blackRef);
        });
}

// `blackPanel` is null when there was no fade. The early exits have to destroy it or fade it in,
// or it would keep covering the screen.
void PlantCardDetailedPanelDisplayView::ShowFullImage(int stage, Engine::GameObject* blackPanel) {
    Engine::GameObject* parent = GetGameObject().Parent();
    if (!parent || fullImage_ || !controller) {
        if (blackPanel)
            blackPanel->Destroy();
        return;
    }
    Engine::GameObject& image = factory_->Instantiate(fullImageTemplate, parent->GetTransform());
    auto* full = image.GetComponent<PlantCardFullImageDisplayView>();
    if (!full) {
        Log::Error("The full card image template '" + fullImageTemplate.Name() + "' has no full image view");
        image.Destroy();
        if (blackPanel)
            AnimationHelper::instance->SceneFadeIn(*blackPanel);
        return;
    }
    fullImage_ = full;
    // The full image gets its own controller over the same card, host and repository, so a claim
    // made there concerns the card on this panel.
    full->controller = std::make_shared<PlantCardDisplayController>(
        controller->CurrentCard(), *full, controller->Host(), controller->Repository());
    Engine::Ref<PlantCardDetailedPanelDisplayView> self(this);
    full->DecorationRoomTutorialCallback = [self] {
        if (self)
            self->StartDecorationRoom();
    };
    full->ClosePlantCardCallback = [self] {
        if (self)
            self->GetGameObject().SetActive(true);
    };
    if (auto* card = image.GetComponentInChildren<PlantCardDisplayView>(true)) {
        card->controller = full->controller;
        full->baseViewObject = card;
        if (auto* mine = baseViewObject.Get()) {
            card->OriginalPlantCardWidth = mine->OriginalPlantCardWidth;
            card->OriginalPlantCardHeight = mine->OriginalPlantCardHeight;
        }
    }
    auto* close = image.GetComponentInChildren<EngineUI::Button>(true);
    if (close)
        taps_.push_back(close->OnClick.Add([self, imageRef = Engine::Ref<Engine::GameObject>(&image)] {
            if (self && imageRef)
                self->CloseFullImage(*imageRef);
        }));
    GetGameObject().SetActive(false);
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && blackPanel) {
        // The image was created after the black panel under the same parent, so the panel is moved
        // last again to cover it during the fade.
        blackPanel->GetTransform().SetAsLastSibling();
        helper->SceneFadeIn(*blackPanel);
    }
    if (stage < 0)
        return;
    // A claim: the player cannot leave before the reward.
    if (close)
        close->GetGameObject().SetActive(false);
    full->controller->DisplayClaimedStage(stage);
    controller->DisplayClaimedStarsAndStage(stage);
    if (auto* view = baseViewObject.Get()) {
        const auto covers = view->Covers();
        if (static_cast<size_t>(stage) < covers.size())
            covers[static_cast<size_t>(stage)]->SetActive(false);
        const PlantCard& card = *controller->CurrentCard();
        // Holds when one stage is not counted as Unlocked: five stages with four Unlocked give 5
        // == 4 + 1 and the frame appears, while three Unlocked give 4 and it is left as it was.
        if (card.GetAllStages().size() == card.CountStages(CardStageType::Unlocked) + 1)
            if (auto* frame = view->Frame())
                frame->SetActive(true);
    }
}

void PlantCardDetailedPanelDisplayView::StartDecorationRoom() {
    if (!controller)
        return;
    INPCDialogueManager* dialogue = nullptr;
    if (factory_ && dialogueTemplate.IsValid())
        if (Engine::GameObject* parent = GetGameObject().Parent())
            dialogue = factory_->Instantiate(dialogueTemplate, parent->GetTransform())
                           .GetComponentInChildren<INPCDialogueManager>(true);
    GameStateNew& state = controller->Host().GameState();
    // Moves on from Locked only, so running this again does not set a later tutorial state back.
    // The save comes before the dialogue, so the new state does not depend on its being finished.
    if (state.RoomTutorialState == GameStateNew::RoomTutorialStates::Locked) {
        state.RoomTutorialState = GameStateNew::RoomTutorialStates::Started;
        controller->Host().SaveGameState();
    }
    // Raised even without a dialogue object, so listeners hear of the request either way; the fade
    // to the room scene below hangs on the dialogue's callback.
    DecorationRoomDialogueRequested.Invoke(KnockKnockText);
    if (!dialogue)
        return;
    Engine::Ref<PlantCardDetailedPanelDisplayView> self(this);
    dialogue->DisplayStartDialogue(KnockKnockText, [self] {
        if (!self)
            return;
        if (Engine::GameObject* black = self->CopyBlackPanel())
            AnimationHelper::instance->SceneFadeout(*black, RoomScene);
    });
}
