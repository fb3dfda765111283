#pragma once
// Letters::LetterTap: runs its action when the button on its own object is clicked (the envelope, the
// letter's close button, the reply element).

#include "game/UI/ClickListener.h"

#include <functional>

namespace Orvane::Tessary::Letters {

class LetterTap final : public UI::ClickListener {
public:
    std::function<void()> action;

protected:
    void OnClick() override {
        if (action)
            action();
    }
};

} // namespace Orvane::Tessary::Letters
