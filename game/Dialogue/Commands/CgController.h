#pragma once
// Dialogue::Commands::CgController: full-screen pictures. While enabled it holds the commands
// preloadCg (starts loading a picture), showCg (awaits it, removes the picture shown, shows the new
// one under cgSceneParent and, for the type "major" in any case, waits until majorCgClick is tapped)
// and clearCg. A picture is a sprite key of cgList, shown through the template "DialogueCg" (a
// full-screen image); a name the list lacks is reported (Error) by the picture cache, and the
// picture shown before is removed all the same. The dialogue's end removes the picture and releases
// the loaded sprites; disabling releases them.

#include "game/Dialogue/Commands/DialogueWait.h"
#include "game/Util/CachedAssetDict.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Yarn/Registration.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Yarn/DialogueRunner.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine {
class Transform;
namespace UI {
class Button;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::Dialogue::Commands {

// One picture of cgList: its name in scripts and its sprite's catalogue key.
struct Cg final : CachedAddressableDict<std::string>::IElement {
    std::string name;
    Platform::Assets::AssetReference sprite;
    Cg(std::string n, std::string key)
        : name(std::move(n)), sprite{std::move(key), Platform::Assets::AssetKind::Sprite} {}
    std::string Key() const override { return name; }
    Platform::Assets::AssetReference AssetRef() const override { return sprite; }
};

// The template of a shown picture: a full-screen image named "DialogueCgImage" on a dark backdrop
// (values of assets/ui/Dialogue.json).
Platform::Engine::Template DialogueCgTemplate();

class CgController final : public Platform::Engine::Component {
public:
    static constexpr const char* CacheName = "CG";
    static constexpr const char* TemplateName = "DialogueCg";
    static constexpr const char* ImageName = "DialogueCgImage";

    Platform::Engine::Ref<Platform::Engine::GameObject> cgSceneParent;
    Platform::Engine::Ref<Platform::Engine::UI::Button> majorCgClick;
    std::vector<Cg> cgList; // read when the component is created

    void InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<Platform::Assets::Loader> loader,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> factory);

    Platform::Engine::GameObject* CurrentCg() const { return currentCg_.Get(); }
    const std::optional<std::string>& CurrentCgName() const { return currentCgName_; }
    const CachedAddressableDict<std::string>& CgCache() const { return *cgCache_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Async::Task<void> ShowCg(std::string type, std::string cgName);
    void ClearCg();

    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::unique_ptr<CachedAddressableDict<std::string>> cgCache_;
    Platform::Engine::Template cgTemplate_;
    Platform::Engine::Ref<Platform::Engine::GameObject> currentCg_;
    std::optional<std::string> currentCgName_;
    bool cgClicked_ = false;
    std::vector<Platform::Yarn::Registration> commands_;
    Platform::Subscription dialogueEnds_;
    Platform::Subscription clicks_;
    DialogueWait waits_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
