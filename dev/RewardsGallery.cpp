#include "dev/RewardsGallery.h"

#include "dev/GalleryLayout.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/NonceService/Nonce.h"
#include "game/RewardService/IManager.h"
#include "game/RewardService/Packs/GiveRewardHelper.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/RewardService/Types/RewardFactory.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;

const Color RewardsInk{0.16f, 0.3f, 0.22f, 1};
const Color RewardsPaper{0.97f, 0.96f, 0.92f, 1};
const Color RewardsLeaf{0.36f, 0.62f, 0.45f, 1};

const int32_t GalleryItems[] = {233};
const int32_t GalleryRug[] = {235};
const int32_t GalleryPots[] = {20001, 20002, 20003};
constexpr int32_t GalleryBuilding = 1;

GameObject& RewardsRow(GameObject& column, const std::string& name, float height) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    return o;
}

void BuildRewardsGallery(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    auto& gallery = scene.CreateGameObject(RewardsGallerySceneName).AddComponent<RewardsGallery>();
    Ref<RewardsGallery> g(gallery);

    GameObject& background = root.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(RewardsPaper);
    GameObject& column = root.CreateChild("Column");
    column.AddComponent<RectTransform>().Stretch();
    auto& layout = column.AddComponent<VerticalLayoutGroup>();
    layout.padding = {90, 90, 160, 90};
    layout.spacing = 36;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;

    GalleryLayout::Label(RewardsRow(column, "Title", 130), "TitleText", "Rewards gallery", 68, RewardsInk)
        .SetBold(true);
    auto button = [&](const std::string& name, const std::string& text, void (RewardsGallery::*action)()) {
        GameObject& o = RewardsRow(column, name, 140);
        o.AddComponent<Image>().SetColor(RewardsLeaf);
        GalleryLayout::Label(o, name + "Label", text, 46, Color::White()).SetBold(true);
        o.AddComponent<Button>()
            .OnClick
            .Add([g, action] {
                if (auto* gallery = g.Get())
                    (gallery->*action)();
            })
            .Detach();
    };
    button("GrantListButton", "Grant items and a building", &RewardsGallery::GrantList);
    button("DisplayButton", "Show without granting", &RewardsGallery::DisplayOnly);
    button("PotsButton", "Grant three pots", &RewardsGallery::GrantPots);
    button("MixedPackButton", "Grant a mixed pack", &RewardsGallery::GrantMixedPack);
    gallery.canvas = &root;
    gallery.status = &GalleryLayout::Label(RewardsRow(column, "Status", 90), "StatusText", "Ready", 40,
                                           {0.35f, 0.35f, 0.35f, 1});
}

} // namespace

void RewardsGallery::InjectDependencies(std::shared_ptr<RewardService::IManager> rewards,
                                        std::shared_ptr<RewardService::Types::RewardFactory> factory,
                                        std::shared_ptr<DependencyInjection::SceneObjectFactory> objects,
                                        Platform::DI::Optional<Platform::Assets::Loader> loader) {
    rewards_ = rewards;
    factory_ = factory;
    objects_ = std::move(objects);
    loader_ = loader.Ptr();
}

void RewardsGallery::Say(const std::string& text) {
    if (auto* s = status.Get())
        s->SetText(text);
}

void RewardsGallery::GrantList() {
    auto rewards = rewards_.lock();
    auto factory = factory_.lock();
    if (!rewards || !factory)
        return;
    RewardService::RewardList list{factory->NewItemsReward(GalleryItems), factory->NewItemsReward(GalleryRug),
                                   factory->NewDecorationBuildingReward(GalleryBuilding)};
    rewards->GrantAndDisplay(NonceService::Nonce(ListClaimKey), list).Forget();
    Say("Granted under a claim key");
}

void RewardsGallery::DisplayOnly() {
    auto rewards = rewards_.lock();
    auto factory = factory_.lock();
    if (!rewards || !factory)
        return;
    rewards
        ->DisplayWithoutGranting(RewardService::RewardList{factory->NewItemsReward(GalleryItems),
                                                           factory->NewItemsReward(GalleryRug)})
        .Forget();
    Say("Shown without granting");
}

void RewardsGallery::GrantPots() {
    auto rewards = rewards_.lock();
    auto factory = factory_.lock();
    if (!rewards || !factory)
        return;
    rewards->GrantAndDisplay(RewardService::RewardList{factory->NewPotsReward(GalleryPots)}).Forget();
    Say("Three pots granted");
}

void RewardsGallery::GrantMixedPack() {
    if (!loader_ || !objects_ || pack_.IsValid())
        return;
    Say("Loading the mixed pack");
    pack_ = loader_->LoadAssetAsync(MixedPackKey, Platform::Assets::AssetKind::Data);
    pack_.OnCompleted([self = Ref<RewardsGallery>(this)] {
        if (!self)
            return;
        auto asset = self->pack_.Result();
        auto pack = asset ? asset->As<RewardPackSO>() : nullptr;
        self->pack_.Release();
        self->pack_ = {};
        GameObject* parent = self->canvas.Get();
        if (!pack || !parent) {
            self->Say("The mixed pack did not load");
            return;
        }
        self->Say("Showing the mixed pack");
        self->objects_->AddComponent<GiveRewardHelper>(self->GetGameObject())
            .GiveReward(pack, *parent, {}, [self] {
                if (self)
                    self->Say("Mixed pack granted");
            });
    });
}

void RegisterRewardsGallery(SceneManager& scenes) {
    scenes.Register(RewardsGallerySceneName, BuildRewardsGallery);
}

} // namespace Orvane::Tessary::Dev
