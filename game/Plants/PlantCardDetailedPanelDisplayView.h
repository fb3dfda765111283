#pragma once
// PlantCardDetailedPanelDisplayView: the detail panel of the collection screen: its card (held as
// baseViewObject) and one row per stage in stage order under PlantDetailedInfoObject (claimed: the
// fact; unclaimed: the goal with a claim button; locked: the goal). Tapping an unclaimed row opens the
// full card image claiming that stage; with a Magnifier, tapping the picture opens it for viewing only
// (stage -1), which never claims. While a claim runs the image's close button stays hidden.
//
// Opening: the panel is hidden and the full image copied beside it, with its own controller of the
// same card; its close button shows the panel again. A claim shows the claimed state here at once
// (star filled, fact row, cover gone, frame on completion) while the image plays the reveal. Only one
// full image is open at a time.

#include "game/Plants/PlantCardDisplayView.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>
#include <vector>

class PlantCardFullImageDisplayView;
namespace Platform::Engine {
class GameObject;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class PlantCardDetailedPanelDisplayView final : public Platform::Engine::Component,
                                                public PlantCardViewForwarder {
public:
    static constexpr const char* RoomScene = "RoomScene";
    static constexpr const char* KnockKnockText = "<b>*knock knock*</b>\n<i>(Someone’s at the window…)</i>";

    Platform::Engine::Ref<Platform::Engine::GameObject> CardImageParentObject;
    Platform::Engine::Template unlockedStageTemplate;
    Platform::Engine::Template unclaimedStageTemplate;
    Platform::Engine::Template lockedStageTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> StarObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> PlantDetailedInfoObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> Magnifier; // optional
    Platform::Engine::Template fullImageTemplate;
    Platform::Engine::Template dialogueTemplate;
    Platform::Engine::Template blackPanelTemplate; // the shared black panel when unset

    std::shared_ptr<PlantCardDisplayController> controller;

    // Raised by the decoration-room start with the dialogue's first words.
    Platform::Event<const std::string&> DecorationRoomDialogueRequested;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    // IPlantCardDisplayView: the picture (with the magnifier tap) and the stage rows.
    void DisplayCardImage(const std::string& cardTemplate, const std::vector<int>& claimedStages) override;
    void AddLockedCardStage(const std::string& stageText) override;
    void AddUnclaimedCardStage(const std::string& stageText) override;
    void AddUnlockedCardStage(const std::string& stageText) override;
    void ChangeCardStageToUnclaimed(int stageIndex, const std::string& stageText) override;
    void ChangeCardStageToUnlocked(int stageIndex, const std::string& stageText) override;

    // The full image for stage s (s = -1: viewing only), behind a black fade when the animation helper
    // runs; nothing while one opens or is open.
    void OpenFullImage(int stage);
    // The room's tutorial starts: Locked becomes Started (saved), then the character knocks.
    void StartDecorationRoom();

    // The stage rows in order (rows waiting for their destroy left out).
    std::vector<Platform::Engine::GameObject*> Rows() const;
    PlantCardFullImageDisplayView* FullImage() const { return fullImage_.Get(); }

private:
    enum class RowKind { Unlocked, Unclaimed, Locked };
    Platform::Engine::GameObject* AddRow(RowKind kind, const std::string& text);
    void ReplaceRow(int index, RowKind kind, const std::string& text);
    int RowIndex(const Platform::Engine::GameObject& row) const;
    // The steps of the opening once the screen is black (blackPanel: the panel to fade out, or none).
    void ShowFullImage(int stage, Platform::Engine::GameObject* blackPanel);
    void CloseFullImage(Platform::Engine::GameObject& image);
    Platform::Engine::GameObject* CopyBlackPanel();

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<PlantCardFullImageDisplayView> fullImage_;
    bool openingFullImage_ = false;
    std::vector<Platform::Subscription> taps_;
};
