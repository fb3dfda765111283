#pragma once
// ClickResponse: the calls a kindness-activity scene binds to the button on the same object, run in
// order on each click (a response configured in the scene, as the channels' responses are).

#include "game/UI/ClickListener.h"
#include "game/ValueObjects/SceneResponse.h"

namespace Orvane::Tessary::KindnessActivities {

class ClickResponse final : public UI::ClickListener {
public:
    ClickResponse() = default;
    explicit ClickResponse(SceneResponse response) : Response(std::move(response)) {}

    SceneResponse Response;

protected:
    void OnClick() override { Response.Invoke(); }
};

} // namespace Orvane::Tessary::KindnessActivities
