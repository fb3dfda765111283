/*
 * Runs the indicator in a small scene for each row of a table and checks the skeleton's final
 * alpha. SetUp turns the row into a host binding and a current plant, then loads the scene; the
 * test ticks the app and reads the alpha back. Host and plant must be ready before the scene
 * loads, since the indicator looks at them only in Start.
 */
#include "game/Plants/ShowPlantThirstyIndicator.h"

#include "game/Animation/SkeletonAnimationFader.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantDisplayTestSupport.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/Template.h"
#include "platform/Media/Skeleton.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace Orvane::Tessary::Runtime::LSystem {
namespace {

// The game manager as the indicator sees it: the player's current plant, if any.
class CurrentPlantHost final : public UIManagementModel::IHost {
public:
    void SetGameStateData(std::shared_ptr<GameStateNew>) override {}
    void SetAccountInfo(std::shared_ptr<GameAccount>) override {}
    void SetEventSaveData(std::shared_ptr<::EventSaveData>) override {}
    void SetExperimentSaveData(std::shared_ptr<::ExperimentSaveData>) override {}
    void InitialiseUnlockedPlantCards(GameStateNew&) override {}
    ::LSystemPlant* CurrentPlantForPots() override { return plant; }
    void SaveCurrentPlant() override {}

    ::LSystemPlant* plant = nullptr;
};

struct IndicatorRow {
    const char* name;
    std::optional<PlantStatus> realPlant; // none: no current plant
    bool gameManager = true;
    bool shown = false;
};

// GoogleTest finds this overload by its name and uses it to print the row; without it a failure
// would show the struct's raw bytes.
void PrintTo(const IndicatorRow& row, std::ostream* out) {
    *out << row.name;
}

class ThirstyIndicator : public Platform::Engine::Testing::SceneTest,
                         public ::testing::WithParamInterface<IndicatorRow> {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Without the hook nothing here binds an IHost, which is how the NoGameManager row leaves
        // the indicator's optional dependency empty.
        if (GetParam().gameManager)
            Platform::Engine::SceneContext::ExtraBindingsInstallMethod = [this](Platform::DI::Container& c) {
                c.Bind<UIManagementModel::IHost>().FromInstance(host);
            };
        // The host gets its plant even when it is not bound. In the NoGameManager row the plant is
        // thirsty, so only the missing binding can keep the indicator hidden.
        if (GetParam().realPlant) {
            model.CurrentPlant()->Status = *GetParam().realPlant;
            host->plant = model.CurrentPlant();
        }
        LoadScene(
            [](Platform::Engine::Scene& scene) {
                scene.CreateGameObject("Context").AddComponent<Platform::Engine::SceneContext>();
                auto& indicator = scene.CreateGameObject("ThirstyIndicator");
                indicator.AddComponent<Platform::Media::SkeletonAnimation>();
                // Starts hidden, so an alpha of 1 at the end has to come from the indicator's
                // FadeIn.
                indicator.AddComponent<Orvane::Tessary::Animation::Skeletal::SkeletonAnimationFader>()
                    .hideOnCreate = true;
                indicator.AddComponent<ShowPlantThirstyIndicator>();
            },
            0.25);
    }
    void TearDown() override {
        SceneTest::TearDown();
        // The install hook is static and captures this fixture, so it must not outlive it. The row
        // without a game manager also relies on finding no hook left by an earlier row.
        Platform::Engine::SceneContext::ClearStaticHooks();
    }
    float Alpha() {
        return Object("ThirstyIndicator")
            .GetComponent<Platform::Media::SkeletonAnimation>()
            ->Skeleton()
            .Color()
            .a;
    }

    std::shared_ptr<CurrentPlantHost> host = std::make_shared<CurrentPlantHost>();
    PlantDisplayTestSupport::OnePlantModel model;
};

TEST_P(ThirstyIndicator, FadesInAtStartOnlyForAThirstyRealPlant) {
    // Four ticks of 0.25 advance the app by 1.0, enough for the fade to reach full alpha before
    // the check.
    for (int i = 0; i < 4; ++i)
        app_->Tick(0.25);
    EXPECT_FLOAT_EQ(Alpha(), GetParam().shown ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, ThirstyIndicator,
                         ::testing::Values(IndicatorRow{"ThirstyPlant", PlantStatus::Thirsty, true, true},
                                           IndicatorRow{"ContentPlant", PlantStatus::Content, true, false},
                                           IndicatorRow{"NoCurrentPlant", std::nullopt, true, false},
                                           IndicatorRow{"NoGameManager", PlantStatus::Thirsty, false, false}),
                         [](const ::testing::TestParamInfo<IndicatorRow>& info) {
                             // The name becomes part of the test's name, so each row needs a
                             // unique one made of letters and digits.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Orvane::Tessary::Runtime::LSystem
