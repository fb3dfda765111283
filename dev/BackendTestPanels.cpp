#include "dev/BackendTestPanels.h"

#include "dev/GalleryLayout.h"
#include "game/Debug/Network/RiviviMockManager.h"
#include "game/Debug/Network/RiviviTestNetworkManager.h"
#include "game/Debug/Network/SocialMockManager.h"
#include "game/Debug/Network/SocialTester.h"
#include "game/Network/BlossomBoosts/IManager.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Network/Social/IManager.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <functional>

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
namespace Fakes = Network;

const Color PanelInk{0.16f, 0.22f, 0.3f, 1};
const Color PanelPaper{0.95f, 0.96f, 0.98f, 1};
const Color PanelButton{0.32f, 0.45f, 0.7f, 1};
const Color FakeButton{0.7f, 0.45f, 0.3f, 1};

// Keeps the panel's last lines and shows them (plain text: they carry players' codes and names).
std::function<void(const std::string&)> ShowLines(Ref<Text> text,
                                                  std::shared_ptr<std::deque<std::string>> lines) {
    return [text, lines](const std::string& line) {
        lines->push_back(line);
        while (lines->size() > BackendTestPanels::ShownLines)
            lines->pop_front();
        std::string shown;
        for (const auto& l : *lines)
            shown += (shown.empty() ? "" : "\n") + l;
        if (auto* t = text.Get())
            t->SetText(shown);
    };
}

// The operation's failure on the panel too (the panel lets it escape to the console).
Platform::Async::Task<void> ShowFailure(Platform::Async::Task<void> operation,
                                        std::function<void(const std::string&)> show) {
    std::exception_ptr failure;
    try {
        co_await std::move(operation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        show("Failed: " + Platform::Async::DescribeException(failure));
        std::rethrow_exception(failure);
    }
}

Button& PanelButtonAt(GameObject& parent, const std::string& name, const std::string& label, float x, float y,
                      Color colour, std::function<void()> onTap) {
    GameObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({330, 90});
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    image.cornerRadius = 24;
    auto& button = o.AddComponent<Button>();
    GalleryLayout::Label(o, name + "Label", label, 30, Color::White()).SetBold(true);
    button.OnClick.Add(std::move(onTap)).Detach();
    return button;
}

Text& LinesBox(GameObject& parent, const std::string& name, float fromTop, float height) {
    GameObject& band = GalleryLayout::Band(parent, name, fromTop, height);
    band.AddComponent<Image>().SetColor(Color{1, 1, 1, 1});
    GameObject& o = band.CreateChild(name + "Text");
    auto& rect = o.AddComponent<RectTransform>();
    rect.Stretch();
    rect.SetSizeDelta({-30, -20});
    auto& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetRichText(false);
    text.SetFontSize(24);
    text.SetColor(PanelInk);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Upper);
    return text;
}

void BuildPanels(Scene& scene) {
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    context.AddInstaller<BackendFakesInstaller>();
    auto canvases = UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    GameObject& back = root.CreateChild("Background");
    back.AddComponent<RectTransform>().Stretch();
    back.AddComponent<Image>().SetColor(PanelPaper);
    GameObject& column = root.CreateChild("Panels");
    column.AddComponent<RectTransform>().Stretch();
    scene.CreateGameObject(BackendTestPanelsSceneName).AddComponent<BackendTestPanels>();
}

} // namespace

void BackendFakesInstaller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<Fakes::Social::MockManager>().FromInstance(
        std::make_shared<Fakes::Social::MockManager>(true));
    container.Bind<Fakes::Rivivi::MockManager>().FromMethod<Fakes::Rivivi::MockManager>(
        [](Platform::DI::Container& c) {
            auto fake = std::make_shared<Fakes::Rivivi::MockManager>(c.Resolve<Platform::Core::IClock>());
            // The panel's fake answers every fetch with a letter, so a look at it always shows one.
            fake->chanceForRandomServerFailure = 0;
            fake->chancePlayerCannotSendMessagesNow = 0;
            fake->chancePlayerCannotReceiveMessagesNow = 0;
            fake->chanceNoMessagesAvailable = 0;
            return fake;
        });
}

BackendTestPanels::BackendTestPanels() = default;
BackendTestPanels::~BackendTestPanels() = default;

void BackendTestPanels::InjectDependencies(std::shared_ptr<Network::Social::IManager> social,
                                           std::shared_ptr<Network::BlossomBoosts::IManager> boosts,
                                           std::shared_ptr<Network::Rivivi::IManager> letters,
                                           std::shared_ptr<Network::Social::MockManager> socialFake,
                                           std::shared_ptr<Network::Rivivi::MockManager> lettersFake,
                                           std::shared_ptr<Platform::Core::IClock> clock) {
    social_ = std::move(social);
    boosts_ = std::move(boosts);
    letters_ = std::move(letters);
    socialFake_ = std::move(socialFake);
    lettersFake_ = std::move(lettersFake);
    clock_ = std::move(clock);
}

void BackendTestPanels::Awake() {
    Build();
    UseFakes(false);
}

void BackendTestPanels::UseFakes(bool on) {
    usingFakes_ = on;
    // Each side's lines start afresh.
    socialShown_->clear();
    lettersShown_->clear();
    for (auto* text : {socialLines.Get(), lettersLines.Get()})
        if (text)
            text->SetText("");
    tester_ = std::make_unique<Network::Social::Tester>(
        on ? std::static_pointer_cast<Network::Social::IManager>(socialFake_) : social_, boosts_);
    letterButton_ = std::make_unique<Network::Rivivi::TestNetworkManager>(
        on ? std::static_pointer_cast<Network::Rivivi::IManager>(lettersFake_) : letters_, clock_);
    letterButton_->receiveCategories = {Model::Rivivi::Shared::MessageCategory::Comfort,
                                        Model::Rivivi::Shared::MessageCategory::Encouragement};
    letterButton_->sentCategory = Model::Rivivi::Shared::MessageCategory::Comfort;
    letterButton_->sentText = "A kind word from the test panel.";
    tester_->SetLineSink(ShowLines(socialLines, socialShown_));
    letterButton_->SetLineSink(ShowLines(lettersLines, lettersShown_));
    if (auto* t = modeText.Get())
        t->SetText(on ? "Talking to: the development fakes" : "Talking to: the project's clients");
}

std::string BackendTestPanels::Code() const {
    auto* field = codeField.Get();
    return field ? field->GetText() : std::string();
}

void BackendTestPanels::Build() {
    GameObject* canvasRoot = nullptr;
    for (auto* o : GetGameObject().GetScene().RootObjects())
        if (auto* panels = o->GetTransform().Find("Panels"))
            canvasRoot = &panels->GetGameObject();
    if (!canvasRoot)
        return;
    GameObject& root = *canvasRoot;
    GalleryLayout::Label(GalleryLayout::Band(root, "PanelsTitle", 40, 90), "PanelsTitleText",
                         "Backend test panels", 52, PanelInk)
        .SetBold(true);
    Text& mode =
        GalleryLayout::Label(GalleryLayout::Band(root, "Mode", 140, 60), "ModeText", "", 30, PanelInk);
    modeText = &mode;
    Ref<BackendTestPanels> self(this);
    const auto run = [self](std::function<Platform::Async::Task<void>(BackendTestPanels&)> operation) {
        return [self, operation] {
            if (auto* p = self.Get())
                ShowFailure(operation(*p), ShowLines(p->socialLines, p->socialShown_)).Forget();
        };
    };
    PanelButtonAt(root, "UseFakesButton", "Use fakes", 375, -240, FakeButton, [self] {
        if (auto* p = self.Get())
            p->UseFakes(!p->UsingFakes());
    });

    // The friend code the code operations use.
    GameObject& field = root.CreateChild("PanelCodeField");
    auto& fieldRect = field.AddComponent<RectTransform>();
    fieldRect.SetAnchors({0, 1}, {0, 1});
    fieldRect.SetAnchoredPosition({725, -240});
    fieldRect.SetSizeDelta({330, 90});
    field.AddComponent<Image>().SetColor(Color{1, 1, 1, 1});
    auto& input = field.AddComponent<InputField>();
    GameObject& typed = field.CreateChild("Text");
    typed.AddComponent<RectTransform>().Stretch();
    auto& typedText = typed.AddComponent<Text>();
    typedText.SetRichText(false);
    typedText.SetFontSize(32);
    typedText.SetColor(PanelInk);
    typedText.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    input.textComponent = &typedText;
    input.SetCharacterLimit(16);
    codeField = &input;

    using Op = std::function<Platform::Async::Task<void>(BackendTestPanels&)>;
    struct SocialOperation {
        const char* name;
        const char* label;
        Op run;
    };
    const std::vector<SocialOperation> social = {
        {"GetStatus", "Get status", [](BackendTestPanels& p) { return p.SocialPanel().GetStatus(); }},
        {"GenerateFriendCode", "Friend code",
         [](BackendTestPanels& p) { return p.SocialPanel().GenerateFriendCode(); }},
        {"SetSettings", "Settings",
         [](BackendTestPanels& p) { return p.SocialPanel().SetSettings(true, "rose"); }},
        {"SetNickname", "Nickname",
         [](BackendTestPanels& p) { return p.SocialPanel().SetNickname("Tester"); }},
        {"LookupFriendRequest", "Look up code",
         [](BackendTestPanels& p) { return p.SocialPanel().LookupFriendRequest(p.Code()); }},
        {"CreateFriendRequest", "Send request",
         [](BackendTestPanels& p) { return p.SocialPanel().CreateFriendRequest(p.Code(), 0); }},
        {"CancelFriendRequest", "Cancel request",
         [](BackendTestPanels& p) { return p.SocialPanel().CancelFriendRequest(p.Code()); }},
        {"AcceptFriendRequest", "Accept",
         [](BackendTestPanels& p) { return p.SocialPanel().AcceptFriendRequest(p.Code(), 0); }},
        {"DenyFriendRequest", "Deny",
         [](BackendTestPanels& p) { return p.SocialPanel().DenyFriendRequest(p.Code(), false, false); }},
        {"RemoveFriend", "Remove friend",
         [](BackendTestPanels& p) { return p.SocialPanel().RemoveFriend(p.Code(), false, false); }},
        {"UnblockPerson", "Unblock",
         [](BackendTestPanels& p) { return p.SocialPanel().UnblockPerson(p.Code()); }},
        {"ApplyBlossomBoost", "Blossom boost",
         [](BackendTestPanels& p) { return p.SocialPanel().ApplyBlossomBoost(p.Code(), "fallback"); }},
        {"GetAndResetBoosts", "Get boosts",
         [](BackendTestPanels& p) { return p.SocialPanel().GetAndResetReceivedBlossomBoosts(); }},
    };
    float y = -350;
    for (size_t i = 0; i < social.size(); ++i) {
        const float x = 200 + 340 * static_cast<float>(i % 3);
        if (i > 0 && i % 3 == 0)
            y -= 100;
        PanelButtonAt(root, std::string("Social") + social[i].name + "Button", social[i].label, x, y,
                      PanelButton, run(social[i].run));
    }
    socialLines = &LinesBox(root, "SocialLines", 880, 560);

    const std::vector<std::pair<const char*, Network::Rivivi::TestNetworkManager::TestType>> letters = {
        {"GetStatus", Network::Rivivi::TestNetworkManager::TestType::GetStatus},
        {"SendMessage", Network::Rivivi::TestNetworkManager::TestType::SendMessage},
        {"GetMessage", Network::Rivivi::TestNetworkManager::TestType::GetMessage},
    };
    for (size_t i = 0; i < letters.size(); ++i) {
        const auto type = letters[i].second;
        PanelButtonAt(root, std::string("Letters") + letters[i].first + "Button",
                      letters[i].second == Network::Rivivi::TestNetworkManager::TestType::GetStatus
                          ? "Letters status"
                      : letters[i].second == Network::Rivivi::TestNetworkManager::TestType::SendMessage
                          ? "Send letter"
                          : "Fetch letter",
                      200 + 340 * static_cast<float>(i), -1500, PanelButton, [self, type] {
                          if (auto* p = self.Get()) {
                              p->LettersPanel().testType = type;
                              p->LettersPanel().Run().Forget();
                          }
                      });
    }
    lettersLines = &LinesBox(root, "LettersLines", 1610, 680);
}

void RegisterBackendTestPanels(SceneManager& scenes) {
    scenes.Register(BackendTestPanelsSceneName, &BuildPanels);
}

} // namespace Orvane::Tessary::Dev
