#pragma once
// The development scene "BackendTestPanels": the friends test panel and the letters test button, a
// button per operation and the panel's last lines under it, against the project's clients (the
// offline title when there is no backend). The "Use fakes" switch makes both panels talk to the
// development fakes instead; the scene's own context binds them, the project's never sees them.
// Built only with TESSARY_DEV_TOOLS.

#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"

#include <deque>
#include <memory>
#include <string>

namespace Platform::Core {
class IClock;
}
namespace Platform::Engine {
class SceneManager;
namespace UI {
class InputField;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::Network {
namespace Social {
class IManager;
class MockManager;
class Tester;
} // namespace Social
namespace Rivivi {
class IManager;
class MockManager;
class TestNetworkManager;
} // namespace Rivivi
namespace BlossomBoosts {
class IManager;
}
} // namespace Orvane::Tessary::Network

namespace Orvane::Tessary::Dev {

inline constexpr const char* BackendTestPanelsSceneName = "BackendTestPanels";

// Binds the two fakes in the scene's context, by their own classes.
class BackendFakesInstaller final : public Platform::Engine::ComponentInstaller {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

class BackendTestPanels final : public Platform::Engine::Component {
public:
    // How many of a panel's last lines it shows.
    static constexpr size_t ShownLines = 10;

    BackendTestPanels();
    ~BackendTestPanels() override;

    Platform::Engine::Ref<Platform::Engine::UI::Text> socialLines, lettersLines, modeText;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> codeField;

    void InjectDependencies(std::shared_ptr<Network::Social::IManager> social,
                            std::shared_ptr<Network::BlossomBoosts::IManager> boosts,
                            std::shared_ptr<Network::Rivivi::IManager> letters,
                            std::shared_ptr<Network::Social::MockManager> socialFake,
                            std::shared_ptr<Network::Rivivi::MockManager> lettersFake,
                            std::shared_ptr<Platform::Core::IClock> clock);

    bool UsingFakes() const { return usingFakes_; }
    void UseFakes(bool on);
    Network::Social::Tester& SocialPanel() { return *tester_; }
    Network::Rivivi::TestNetworkManager& LettersPanel() { return *letterButton_; }
    // The code typed in the panel's field.
    std::string Code() const;

protected:
    void Awake() override;

private:
    void Build();

    std::shared_ptr<Network::Social::IManager> social_;
    std::shared_ptr<Network::BlossomBoosts::IManager> boosts_;
    std::shared_ptr<Network::Rivivi::IManager> letters_;
    std::shared_ptr<Network::Social::MockManager> socialFake_;
    std::shared_ptr<Network::Rivivi::MockManager> lettersFake_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::unique_ptr<Network::Social::Tester> tester_;
    std::unique_ptr<Network::Rivivi::TestNetworkManager> letterButton_;
    // Shared with the panels' line sinks, which may outlive the component.
    std::shared_ptr<std::deque<std::string>> socialShown_ = std::make_shared<std::deque<std::string>>();
    std::shared_ptr<std::deque<std::string>> lettersShown_ = std::make_shared<std::deque<std::string>>();
    bool usingFakes_ = false;
};

void RegisterBackendTestPanels(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
