#pragma once
// HeadlessDialogueDisplay: the dialogue display root while no scene provides one: it keeps whether
// it is shown and its sorting order, and has no canvas.

#include "game/Dialogue/DialogueDisplay.h"

namespace Orvane::Tessary::Bootstrap {

class HeadlessDialogueDisplay final : public Dialogue::IDialogueDisplay {
public:
    void SetActive(bool active) override { active_ = active; }
    bool IsActive() const override { return active_; }
    bool HasCanvas() const override { return false; }
    int32_t SortingOrder() const override { return sortingOrder_; }
    void SetSortingOrder(int32_t order) override { sortingOrder_ = order; }

private:
    bool active_ = false;
    int32_t sortingOrder_ = 0;
};

} // namespace Orvane::Tessary::Bootstrap
