/*
 * Checks the link opener on a laid-out text in a test scene, then the hex colours from a table.
 * SetUp loads the scene, adds the text and the opener, and runs frames so that the links are
 * coloured before a test body begins. PointOn searches the text for a point over a given link,
 * TapAt hands that point to the opener, and a recording URL opener shows which addresses were
 * opened.
 */
#include "game/ExternalShare/RichTextLinkOpener.h"
#include "game/Screenshot/ShareTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <optional>

namespace Orvane::Tessary::ExternalShare {
namespace {

namespace Engine = Platform::Engine;
namespace EUI = Platform::Engine::UI;
using Platform::Core::Vector2;

class LinkOpenerTest : public UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("Links", [this](Engine::Scene&, const UI::SceneCanvases& canvases) {
            root_ = canvases.sceneRoot;
        });
        Load("Links");
        Frame();
        Engine::GameObject& o = root_->GetGameObject().CreateChild("Terms");
        auto& rt = o.AddComponent<EUI::RectTransform>();
        rt.SetSizeDelta({900, 200});
        text_ = &o.AddComponent<EUI::Text>();
        text_->SetRichText(true);
        text_->SetFontSize(40);
        // The text is filled before the opener is added, because Start colours only the links it
        // finds at that moment.
        text_->SetText("Read <link=https://tessary.example/terms>the terms</link> and "
                       "<link=https://tessary.example/privacy>the privacy notice</link>.");
        opener_ = &o.AddComponent<RichTextLinkOpener>();
        Frame();
        Frame();
    }
    void ComposeProject(Engine::ProjectContext& context) override {
        // Binding the recorder for the whole project gives the opener its dependency by injection
        // and keeps the tests from opening a real browser.
        context.PlainInstallers.push_back(
            std::make_shared<Screenshot::Testing::FunctionInstaller>([this](Platform::DI::Container& c) {
                c.Bind<Platform::Device::IUrlOpener>().FromInstance(urls_);
            }));
    }

    // A screen point over the text whose link is `id` (nullopt: over no link), found by scanning.
    Vector2 PointOn(std::optional<std::string> id) {
        // Corners 0 and 1 bound the scan in y, corners 0 and 3 in x. It starts 2 units inside the
        // edge and moves in steps of 4, so a link has to be larger than a step to be found
        // reliably.
        auto corners = text_->Rect().GetWorldCorners();
        for (float y = corners[0].y + 2; y < corners[1].y; y += 4)
            for (float x = corners[0].x + 2; x < corners[3].x; x += 4)
                if (text_->LinkAt({x, y}) == id)
                    return {x, y};
        ADD_FAILURE() << "no point over " << id.value_or("no link");
        return {};
    }
    // Calls the handler directly, so the event system's own search for the tapped object plays no
    // part.
    void TapAt(Vector2 point) {
        EUI::PointerEventData e;
        e.position = point;
        opener_->OnPointerClick(e);
    }

    std::shared_ptr<Platform::Device::RecordingUrlOpener> urls_ =
        std::make_shared<Platform::Device::RecordingUrlOpener>();
    Engine::Ref<EUI::Canvas> root_;
    EUI::Text* text_ = nullptr;
    RichTextLinkOpener* opener_ = nullptr;
};

TEST_F(LinkOpenerTest, EveryLinkGetsOneColourTagAndOneClosingTag) {
    EXPECT_EQ(text_->GetText(),
              "Read <link=https://tessary.example/terms><color=#0000FF>the terms</color></link> and "
              "<link=https://tessary.example/privacy><color=#0000FF>the privacy notice</color></link>.");
    // The inserted colour tags must not change the ids, since an id is the address that gets
    // opened.
    EXPECT_EQ(text_->LinkIds(),
              (std::vector<std::string>{"https://tessary.example/terms", "https://tessary.example/privacy"}));
}

TEST_F(LinkOpenerTest, TheFirstTapRecoloursAndEveryTapOpens) {
    Vector2 terms = PointOn("https://tessary.example/terms");
    TapAt(terms);
    // The same point serves twice because recolouring swaps only a tag and leaves the words in
    // place.
    TapAt(terms);
    EXPECT_EQ(urls_->Opened(),
              (std::vector<std::string>{"https://tessary.example/terms", "https://tessary.example/terms"}));
    // 0.5 per channel becomes 80, and the second link keeps its blue: a tap touches only its own
    // link's tag.
    EXPECT_EQ(text_->GetText(),
              "Read <link=https://tessary.example/terms><color=#800080>the terms</color></link> and "
              "<link=https://tessary.example/privacy><color=#0000FF>the privacy notice</color></link>.");
    EXPECT_EQ(opener_->ClickedLinks().size(), 1u);
}

TEST_F(LinkOpenerTest, ATapBesideTheLinksDoesNothing) {
    const std::string before = text_->GetText();
    // With nullopt PointOn looks for a spot inside the text's rect that has no link, so the tap
    // does reach the handler.
    TapAt(PointOn(std::nullopt));
    EXPECT_TRUE(urls_->Opened().empty());
    EXPECT_EQ(text_->GetText(), before);
    EXPECT_TRUE(opener_->ClickedLinks().empty());
}

// Only web addresses leave the game, whatever a link's id says.
TEST_F(LinkOpenerTest, ALinkThatIsNoWebAddressIsNotOpened) {
    // Set after Start, so this link carries no colour tag and Recolour changes nothing. The id is
    // handed on as it stands, and it is the URL opener that has to refuse it.
    text_->SetText("<link=javascript:alert(1)>tap</link>");
    TapAt(PointOn("javascript:alert(1)"));
    EXPECT_TRUE(urls_->Opened().empty());
}

struct ColourCase {
    const char* name;
    Platform::Core::Color colour;
    const char* hex;
};

// GoogleTest finds this function by its argument type and prints the case's name instead of its
// raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class HexColourTable : public testing::TestWithParam<ColourCase> {};

TEST_P(HexColourTable, WritesTwoUpperCaseDigitsPerChannel) {
    EXPECT_EQ(RichTextLinkOpener::HexColour(GetParam().colour), GetParam().hex);
}

// The last case separates rounding from truncation: 0.1 gives 25.5, so 26 (1A); 0.75 gives 191.25,
// so 191 (BF); 0.999 gives 254.745, so 255 (FF).
INSTANTIATE_TEST_SUITE_P(Links, HexColourTable,
                         testing::Values(ColourCase{"UnclickedBlue", {0, 0, 1, 1}, "#0000FF"},
                                         ColourCase{"ClickedPurple", {0.5f, 0, 0.5f, 1}, "#800080"},
                                         ColourCase{
                                             "RoundsEachChannel", {0.1f, 0.75f, 0.999f, 1}, "#1ABFFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Orvane::Tessary::ExternalShare
