/*
 * Checks the text of a screen dump against small scenes built in code. The fixture fixes the
 * screen size and installs a one-clip media catalogue. The tests then add UI elements, sprites,
 * sounds or a skeleton and compare the dump with the exact lines expected. Catalogue defaults are
 * shared beyond a single test, so whoever sets one resets it with nullopt. The last test covers
 * hierarchy paths with an application of its own.
 */
#include "platform/Engine/UI/ScreenDump.h"

#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Media/MediaCatalogue.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Platform::Engine::UI {
namespace {

// A final newline adds no empty entry and an empty dump gives an empty vector, so expected lists
// hold only the item lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The overlay canvas of the toolkit's tests at scale 1 on a 400 x 400 screen.
class ScreenDumpTest : public Testing::UiTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the screen settings below need app_.
        UiTest::SetUp();
        Screen::Of(*app_).Set(400, 400, 160);
        Media::MediaCatalogue::SetDefaultForTesting(
            Media::MediaCatalogue::Parse(R"({"clips": {"Audio/Theme": 90}})"));
    }
    void TearDown() override {
        UiTest::TearDown();
        Media::MediaCatalogue::SetDefaultForTesting(std::nullopt);
    }
    // The child is named after its parent, so a label on Button appears as
    // /Canvas/Panel/Button/ButtonLabel. Stretching gives it the parent's rectangle, which is why
    // both lines expect the same rect.
    Text& Label(GameObject& parent, const std::string& text) {
        GameObject& o = parent.CreateChild(parent.Name() + "Label");
        o.AddComponent<RectTransform>().Stretch();
        Text& t = o.AddComponent<Text>();
        t.SetText(text);
        return t;
    }
};

TEST_F(ScreenDumpTest, ListsWhatIsVisibleInDrawOrder) {
    GameObject& panel = ImageElement("Panel", {0, 0, 400, 400});
    GameObject& button = ImageElement("Button", {10, 300, 200, 50}, &panel);
    auto& b = button.AddComponent<Button>();
    b.targetGraphic = button.GetComponent<Image>();
    // The tags must vanish from the dump while the quotes stay, escaped.
    Label(button, "<b>Go</b> \"now\"");
    GameObject& slider = ImageElement("Slider", {10, 200, 200, 20}, &panel);
    auto& s = slider.AddComponent<Slider>();
    // The range comes before the value: with the default maximum of 1, SetValue(4) would be
    // clamped to 1.
    s.SetRange(0, 10);
    s.SetValue(4);
    // Shows up twice in the expected line: as interactable=false, and as alpha=0.5 from the alpha
    // of DisabledTint.
    s.SetInteractable(false);
    GameObject& toggle = ImageElement("Toggle", {10, 150, 40, 40}, &panel);
    toggle.AddComponent<Toggle>().SetIsOnWithoutNotify(true);
    GameObject& field = ImageElement("Field", {10, 100, 200, 40}, &panel);
    field.AddComponent<InputField>().SetText("héllo");
    // Not visible: inactive, transparent, outside the screen, outside a mask.
    ImageElement("Hidden", {0, 0, 10, 10}, &panel).SetActive(false);
    ImageElement("Clear", {0, 0, 10, 10}, &panel).GetComponent<Image>()->SetAlpha(0);
    ImageElement("Offscreen", {500, 0, 10, 10}, &panel);
    // A plain element with no graphic, so the mask gets no line of its own and appears only in the
    // path of its child.
    GameObject& mask = Element("Mask", {300, 0, 50, 50}, &panel);
    mask.AddComponent<RectMask2D>();
    // Child positions count from the mask's corner: this one starts at x = 300 + 100 = 400, past
    // the mask's right edge at 350, while Shown lands at 300.
    ImageElement("Clipped", {100, 0, 10, 10}, &mask);
    ImageElement("Shown", {0, 0, 10, 10}, &mask).GetComponent<Image>()->SetSprite("Pots/Clay", {10, 10});
    Frame();

    // The whole list is compared, so an extra line for a hidden element fails just as a missing or
    // misplaced one does.
    EXPECT_EQ(Lines(ScreenDump(*app_)),
              (std::vector<std::string>{
                  "/Canvas/Panel Image rect=0,0,400,400 alpha=1",
                  "/Canvas/Panel/Button Image rect=10,300,200,50 interactable=true alpha=1",
                  "/Canvas/Panel/Button/ButtonLabel Text rect=10,300,200,50 text=\"Go \\\"now\\\"\" alpha=1",
                  "/Canvas/Panel/Slider Image rect=10,200,200,20 value=4 interactable=false alpha=0.5",
                  "/Canvas/Panel/Toggle Image rect=10,150,40,40 value=on interactable=true alpha=1",
                  "/Canvas/Panel/Field Image rect=10,100,200,40 value=\"héllo\" interactable=true alpha=1",
                  "/Canvas/Panel/Mask/Shown Image rect=300,0,10,10 sprite=\"Pots/Clay\" alpha=1",
              }));
}

TEST_F(ScreenDumpTest, GroupAlphaAndWorldSpritesAndPlayingSounds) {
    GameObject& camera = app_->CreateGameObject("Main Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    GameObject& pot = app_->CreateGameObject("Pot");
    pot.GetTransform().SetPosition({1, 2, 0});
    auto& sprite = pot.AddComponent<Render::SpriteRenderer>();
    // The expected bounds are one world unit square and centred on the object: 1 - 0.5 = 0.5 and 2
    // - 0.5 = 1.5.
    sprite.SetSprite(Render::Sprite::FromKey("Pots/Clay"));
    sprite.SetSortingLayerName("Plant");
    sprite.SetSortingOrder(3);
    GameObject& faded = ImageElement("Faded", {0, 0, 100, 100});
    // The image itself is opaque; the expected 0.5 comes from the group alone.
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& music = app_->CreateGameObject("Music").AddComponent<Audio::AudioSource>();
    music.SetClip(Audio::AudioClip::FromKey("Audio/Theme"));
    music.SetPlayOnAwake(false);
    music.Play();
    Frame();
    Frame(); // two frames of 1/60 s into the clip

    // World sprites come before the canvas and sounds come last. The time is 2/60 = 0.033, written
    // as 0.03.
    EXPECT_EQ(Lines(ScreenDump(*app_)),
              (std::vector<std::string>{
                  "/Pot Sprite key=\"Pots/Clay\" sorting=Plant/3 bounds=0.5,1.5,1,1",
                  "/Canvas/Faded Image rect=0,0,100,100 alpha=0.5",
                  "/Music AudioSource clip=\"Audio/Theme\" time=0.03",
              }));
}

TEST_F(ScreenDumpTest, SkeletonsNameTheirAnimationAndSkin) {
    // The fixture's TearDown resets only the media catalogue, so this test has to clear the
    // skeleton catalogue itself, which it does once the dump is taken.
    Media::SkeletonCatalogue::SetDefaultForTesting(Media::SkeletonCatalogue::Parse(
        R"({"Skeletons/Leaf": {"animations": {"idle": 2}, "skins": ["grown"]}})"));
    GameObject& camera = app_->CreateGameObject("Main Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    auto& leaf = app_->CreateGameObject("Leaf").AddComponent<Media::SkeletonAnimation>();
    leaf.Skeleton().SetSkeletonData("Skeletons/Leaf");
    leaf.Skeleton().SetStartingAnimation("idle", true);
    leaf.Skeleton().Initialize(true);
    leaf.Skeleton().SetSkin("grown");
    // No sorting order is set, so the dump shows the default 0 after the layer name.
    leaf.SetSortingLayerName("Plant");
    std::string dump = ScreenDump(*app_);
    Media::SkeletonCatalogue::SetDefaultForTesting(std::nullopt);
    EXPECT_EQ(dump,
              "/Leaf Skeleton key=\"Skeletons/Leaf\" animation=\"idle\" skin=\"grown\" sorting=Plant/0\n");
}

TEST_F(ScreenDumpTest, ATypedTextShowsAsFarAsItIsVisible) {
    GameObject& box = Element("Box", {0, 0, 400, 100});
    Text& text = Label(box, "<i>Hi</i>\nthere");
    // Neither the tags nor the line break use up the count: the three characters are H, i and t,
    // and the break between them is still written as \n.
    text.SetMaxVisibleCharacters(3);
    EXPECT_EQ(ScreenDump(*app_), "/Canvas/Box/BoxLabel Text rect=0,0,400,100 text=\"Hi\\nt\" alpha=1\n");
    text.SetMaxVisibleCharacters(0);
    // With no character visible the line is left out altogether, rather than written with an empty
    // text.
    EXPECT_EQ(ScreenDump(*app_), "") << "nothing shows";
}

TEST(HierarchyPath, NamesEveryObjectFromTheRoot) {
    Application app(ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-hierarchy-path", 1});
    GameObject& root = app.CreateGameObject("Canvas");
    // CreateChild returns the new child, so the chain ends at Button, and Panel must still appear
    // in its path.
    GameObject& button = root.CreateChild("Panel").CreateChild("Button");
    EXPECT_EQ(HierarchyPath(root), "/Canvas");
    EXPECT_EQ(HierarchyPath(button), "/Canvas/Panel/Button");
}

} // namespace
} // namespace Platform::Engine::UI
