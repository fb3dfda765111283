#pragma once
// DecorationDisplayController: between the display manager (its view) and the room model. It decides
// which records are shown, under which top-level record each child stands, and when every shown record
// has been counted so that the scene can be revealed.
//
// Each record that is displayed counts once, whatever becomes of it (shown, a template or sprite that
// fails, no sprite path, a greenhouse plant whose stored plant is gone); a record that is never
// displayed (no template path) is not waited for.

#include "game/Buildings/DecorationItemInfo.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DecorationDisplayManager;
class DecorationDisplayModel;
namespace Platform::Engine {
class GameObject;
}

class DecorationDisplayController {
public:
    // A top-level record and the records that stand under it, in list order.
    struct Element {
        DecorationItemPtr record;
        std::vector<DecorationItemPtr> children;
    };

    DecorationDisplayController(DecorationDisplayManager& view,
                                std::shared_ptr<DecorationDisplayModel> model);

    const std::shared_ptr<DecorationDisplayModel>& Model() const { return model_; }

    // A record whose parent is a placed item (not a piece) stands under that item's parent instead.
    static void CheckParentValidity(const std::vector<DecorationItemPtr>& records);
    // The top-level records with a template path, each with its children: the records whose parent is
    // that record, or, for a parent that is no top-level record, the first top-level record of exactly
    // the parent's name. No child stands under two.
    static std::vector<Element> ElementsToDisplay(const std::vector<DecorationItemPtr>& records);

    // Parents fixed, the elements shown through the view, the unlock alert checked.
    void DisplayRoom();
    // The alert shows while a locked sub-scene, not the finishing one, costs no more than the player has.
    void CheckSceneUnlockExistsAndDisplayAlert();
    // The sub-scene unlocked in the room (saved) and the piece's covers animated away; false when the
    // model refuses it.
    bool UnlockSubScene(const std::string& subSceneName, const DecorationItemPtr& record,
                        Platform::Engine::GameObject& object, std::function<void()> callbackAfterUnlocking);
    // Counts a displayed record once; true when this was the last one awaited.
    bool SceneElementLoaded(const DecorationItemPtr& record);
    // The displayed records not yet counted.
    std::vector<DecorationItemPtr> Missing() const;
    bool AllCounted() const { return expected_.size() == counted_.size(); }

private:
    // The manager owns its controller, so the view outlives it.
    DecorationDisplayManager* view_;
    std::shared_ptr<DecorationDisplayModel> model_;
    std::vector<DecorationItemPtr> expected_;
    std::set<const DecorationItemInfo*> counted_;
};
