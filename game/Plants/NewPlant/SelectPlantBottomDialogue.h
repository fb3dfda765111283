#pragma once
// SelectPlantBottomDialogue: the horizontal seed-pack chooser. A released drag snaps the list to the
// nearest entry (halves to the even one), gliding there at LerpDeltaTime per second, and the seed pack
// of the unlocked card at that index is shown. A list of one entry always rests at 0; an index beyond
// the unlocked cards is held to the last one.

#include "platform/Assets/Loader.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>

class GameManager;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Image;
class ScrollRect;
} // namespace UI
} // namespace Platform::Engine

class SelectPlantBottomDialogue final : public Platform::Engine::Component {
public:
    static constexpr float LerpDeltaTime = 5;

    Platform::Engine::Ref<Platform::Engine::UI::ScrollRect> PlantSelectionScrollRect;
    Platform::Engine::Ref<Platform::Engine::UI::Image> SeedPackImage;
    Platform::Engine::Ref<Platform::Engine::GameObject> ContentPanel;

    int CurrentSeedIndex = 0;
    int UpdatedSeedIndex = 0;
    bool IsDragging = false;
    float DistanceBetweenEachObject = 0;
    float FinalPosition = 0;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            Platform::DI::Optional<Platform::Assets::Loader> loader);

    void DragStarted();
    void DragEnded();
    // The entry a released position snaps to among `entries` (0 for fewer than two).
    static int SnapIndex(float normalizedPosition, int entries);

protected:
    void Start() override;
    void Update() override;

private:
    int EntryCount() const;
    int UnlockedCount() const;
    void ShowSeedPack(int index);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Assets::Handle seedPack_;
    bool listDragging_ = false;
};
