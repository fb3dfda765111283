/*
 * Works out what a room has to show, has the view load it, and tracks when all of it has arrived.
 * DisplayRoom repairs parent links, groups the records into top-level elements with children, and
 * fills expected_ before asking the view for each element. Loaded records come back through
 * SceneElementLoaded, which collects them in counted_; Missing gives the difference. The
 * controller also handles unlocking sub-scenes and the alert for affordable ones.
 */
#include "game/Decoration/DecorationDisplayController.h"

#include "game/Buildings/RoomCatalogue.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationDisplayModel.h"

#include <algorithm>

DecorationDisplayController::DecorationDisplayController(DecorationDisplayManager& view,
                                                         std::shared_ptr<DecorationDisplayModel> model)
    : view_(&view), model_(std::move(model)) {}

// Changes the shared records themselves. A parent without a SceneItem is replaced by its own
// parent, one step per record: a lamp on such a shelf that stands on a table becomes a child of
// the table. If the shelf has no parent, the lamp becomes top-level.
void DecorationDisplayController::CheckParentValidity(const std::vector<DecorationItemPtr>& records) {
    for (const auto& record : records)
        if (record && record->ParentItem && !record->ParentItem->SceneItem)
            record->ParentItem = record->ParentItem->ParentItem;
}

std::vector<DecorationDisplayController::Element>
DecorationDisplayController::ElementsToDisplay(const std::vector<DecorationItemPtr>& records) {
    std::vector<Element> elements;
    auto blank = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    };
    // All top-level records are collected first, so a child may come before its parent in the
    // list. Those with an empty or all-space prefab path are left out.
    for (const auto& record : records)
        if (record && !record->ParentItem && !blank(record->PrefabPath))
            elements.push_back({record, {}});
    for (const auto& record : records) {
        if (!record || !record->ParentItem)
            continue;
        const DecorationItemInfo* parent = record->ParentItem.get();
        auto owner = std::find_if(elements.begin(), elements.end(),
                                  [&](const Element& e) { return e.record.get() == parent; });
        // The parent may be a different object describing the same item, so the name is tried when
        // identity fails; the first element of that name wins. A child with no owner either way is
        // not displayed.
        if (owner == elements.end())
            owner = std::find_if(elements.begin(), elements.end(),
                                 [&](const Element& e) { return e.record->ItemName == parent->ItemName; });
        if (owner != elements.end())
            owner->children.push_back(record);
    }
    return elements;
}

void DecorationDisplayController::DisplayRoom() {
    DecorationDisplayManager* view = view_;
    if (!view || !model_)
        return;
    const auto& records = model_->GetAllRoomItems();
    CheckParentValidity(records);
    const std::vector<Element> elements = ElementsToDisplay(records);
    // The list of awaited records is completed before the first load starts. If loads were started
    // while it was being filled, an early arrival could look like the last one.
    expected_.clear();
    counted_.clear();
    for (const Element& e : elements) {
        expected_.push_back(e.record);
        for (const auto& child : e.children)
            if (!child->PrefabPath.empty())
                expected_.push_back(child);
    }
    for (const Element& e : elements)
        view->DisplaySceneElement(e.record, e.children).Forget();
    CheckSceneUnlockExistsAndDisplayAlert();
    // Needed for a room with nothing to wait for, where no arrival would ever report completion.
    view->RevealWhenCounted();
}

void DecorationDisplayController::CheckSceneUnlockExistsAndDisplayAlert() {
    if (!view_ || !model_)
        return;
    const int treats = view_->PlayerDogTreats();
    bool affordable = false;
    // One unfinished scene within reach is enough, and an exact match counts: a cost of 5 with 5
    // treats shows the alert.
    for (const auto& scene : model_->GetLockedSubScenes())
        if (!scene.FinishSubScene && scene.DogTreatAmount <= treats) {
            affordable = true;
            break;
        }
    view_->ShowAlertIcon(affordable);
}

bool DecorationDisplayController::UnlockSubScene(const std::string& subSceneName,
                                                 const DecorationItemPtr& record,
                                                 Platform::Engine::GameObject& object,
                                                 std::function<void()> callbackAfterUnlocking) {
    // The unlock is tried last in the condition, so it does not happen unless view, model and
    // record are all present. When false is returned, the callback is not run.
    if (!view_ || !model_ || !record || !model_->UnlockSubSceneByName(subSceneName, record->ItemID, false))
        return false;
    view_->CheckUnlockableDisplay(object, record, true, std::move(callbackAfterUnlocking));
    return true;
}

bool DecorationDisplayController::SceneElementLoaded(const DecorationItemPtr& record) {
    if (!record || AllCounted())
        return false;
    const bool awaited = std::any_of(expected_.begin(), expected_.end(),
                                     [&](const DecorationItemPtr& e) { return e.get() == record.get(); });
    // True is returned only for the arrival that completes the set. With three awaited records the
    // first two give false and the third true; repeats and records not awaited give false.
    if (!awaited || !counted_.insert(record.get()).second)
        return false;
    return AllCounted();
}

// Keeps the order of expected_ and compares by object, not by name.
std::vector<DecorationItemPtr> DecorationDisplayController::Missing() const {
    std::vector<DecorationItemPtr> missing;
    for (const auto& e : expected_)
        if (!counted_.contains(e.get()))
            missing.push_back(e);
    return missing;
}
