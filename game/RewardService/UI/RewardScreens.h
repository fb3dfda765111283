#pragma once
// RewardService::UI::RewardScreens: the shipped reward screen templates, built in C++ with their values
// (sizes, colours) from assets/ui/Rewards.json and their texts from the "Rewards" string table.
//   RegularRewardRender          a line: picture, title, count ("X {0}"), description and source
//   RegularRewardScreenSingle    one line over a dimmed background, with a close button
//   RegularRewardScreenMultiple  a column of lines made from RegularRewardRender, with a close button
// Shipped reads the file once; a damaged file is reported once and the builders keep their own values.

#include "game/RewardService/UI/IScreenTemplates.h"
#include "platform/Engine/Template.h"

#include <filesystem>
#include <memory>

namespace Orvane::Tessary::UI {
class ScreenValues;
}

namespace Orvane::Tessary::RewardService::UI {

class RewardScreens {
public:
    static constexpr const char* StringTable = "Rewards";

    Platform::Engine::Template RegularRewardRender;
    Platform::Engine::Template RegularRewardScreenSingle;
    Platform::Engine::Template RegularRewardScreenMultiple;

    static std::filesystem::path DefaultFile();
    static const RewardScreens& Shipped();
    static RewardScreens FromValues(const ::Orvane::Tessary::UI::ScreenValues& values);

    // The two screens as the reward service's default templates.
    std::shared_ptr<IScreenTemplates> AsTemplates() const;
    void RegisterAll(Platform::Engine::TemplateRegistry& registry) const;
};

} // namespace Orvane::Tessary::RewardService::UI
