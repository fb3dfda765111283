/*
 * Checks that simulated input reaches the right handlers through whole application frames. The
 * fixtures build a small scene, tests alter it and run a frame, then feed gestures or raw input
 * and compare what recorders, click counters and scroll positions hold. TapScene serves the table
 * of single taps and the routing rules; ScrollScene serves drags, the tap threshold and the back
 * key. Build must come first in each test, as it fills the pointers that the rest uses.
 */
#include "platform/Engine/UI/EventSystem.h"

#include "platform/Engine/Camera.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Input.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Rect;
using Platform::Core::Vector2;
using Platform::Core::Vector3;
using Platform::Engine::UI::Testing::ClickRecorder;

namespace {

// Gives a collider's object a layer and an order without drawing anything; the collider sort reads
// only this interface.
class Sorted : public Component, public ISortedRenderer {
public:
    Sorted(std::string layer, int order) : layer_(std::move(layer)), order_(order) {}
    const std::string& SortingLayerName() const override { return layer_; }
    int SortingOrder() const override { return order_; }

private:
    std::string layer_;
    int order_;
};

// The tap scene: a panel holding a button at (100, 1000)-(400, 1200), with a click recorder beside
// the button; a main camera over the world (size 5, so the screen's bottom rows are around y -4.2).
class TapScene : public Testing::UiTest {
public:
    void Build() {
        GameObject& cam = app_->CreateGameObject("Camera");
        // Collider hits go through the main camera, so without this tag the collider rows would
        // find nothing.
        cam.SetTag(Camera::MainCameraTag);
        cam.GetTransform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        panel = &Element("Panel", {0, 0, 1080, 2340});
        button = &ImageElement("Button", {100, 1000, 300, 200}, panel);
        buttonControl = &button->AddComponent<Button>();
        // The recorder notes that a click reached the object, while onClick counts the clicks the
        // button accepted. Keeping them apart shows when a click is delivered but refused.
        button->AddComponent<ClickRecorder>(&clicks);
        clickSub = buttonControl->OnClick.Add([this] { ++onClick; });
    }
    // A collider on a new world object under the screen point.
    GameObject& ColliderAt(const std::string& name, Vector2 screen, float z = 0) {
        GameObject& o = app_->CreateGameObject(name);
        // The camera shows 10 world units over 2340 pixels, so pixel row 200 lies near y -4.15,
        // and the 1 x 1 box covers about 234 pixels each way.
        Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        o.GetTransform().SetPosition({w.x, w.y, z});
        o.AddComponent<BoxCollider2D>().size = {1, 1};
        o.AddComponent<ClickRecorder>(&clicks);
        return o;
    }

    Camera* camera = nullptr;
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    Button* buttonControl = nullptr;
    std::vector<std::string> clicks;
    int onClick = 0;
    Platform::Subscription clickSub;
};

// One row of the tap table. The arrange step runs after Build and before the first frame; clicked
// lists the names in the order the handlers ran.
struct TapCase {
    const char* name;
    std::function<void(TapScene&)> arrange;
    Vector2 tapAt;
    std::vector<std::string> clicked; // objects whose click handlers ran
    int onClick;                      // OnClick raised by the button
};

// A failing row prints its name.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

// The middle of the button, which spans x 100 to 400 and y 1000 to 1200.
const Vector2 OnButton{250, 1100};
// Inside the panel but off the button. The panel takes no hits itself, so a tap here can get
// through to the colliders.
const Vector2 Empty{540, 200};

// The rows with a button that is not interactable still expect its recorder to run: routing asks
// only for enabled handlers, and refusing the click is up to the button.
const TapCase TapCases[] = {
    {"InteractableButton", [](TapScene&) {}, OnButton, {"Button"}, 1},
    {"NonInteractableButtonStillDeliversToItsOtherHandlers",
     [](TapScene& s) { s.buttonControl->SetInteractable(false); },
     OnButton,
     {"Button"},
     0},
    {"GroupNotInteractable",
     [](TapScene& s) { s.panel->AddComponent<CanvasGroup>().interactable = false; },
     OnButton,
     {"Button"},
     0},
    {"GroupNotBlockingFallsThrough",
     [](TapScene& s) {
         GameObject& back = s.ImageElement("Background", {0, 0, 1080, 2340});
         // Moved behind the panel, so it can take the tap only once the panel's group lets it
         // through.
         back.GetTransform().SetAsFirstSibling();
         back.AddComponent<ClickRecorder>(&s.clicks);
         s.panel->AddComponent<CanvasGroup>().blocksRaycasts = false;
     },
     OnButton,
     {"Background"},
     0},
    {"AlphaZeroBlockerTakesTheTap",
     [](TapScene& s) {
         auto* blocker = s.ImageElement("Blocker", {0, 0, 1080, 2340}).GetComponent<Image>();
         // The hit test looks at raycastTarget and not at colour, so the invisible image still
         // wins. It has no click handler, and the button beneath it must stay silent.
         blocker->SetColor({0, 0, 0, 0});
     },
     OnButton,
     {},
     0},
    {"MaskHidesWhatIsOutside",
     [](TapScene& s) {
         // The view ends at x 200. The tap at x 250 lies on the button's rectangle but outside the
         // mask, so nothing is clicked.
         GameObject& view = s.Element("Viewport", {0, 0, 200, 2340}, s.panel);
         view.AddComponent<RectMask2D>();
         s.button->GetComponent<RectTransform>()->SetParent(view.GetComponent<RectTransform>());
     },
     OnButton,
     {},
     0},
    {"MaskKeepsWhatIsInside",
     [](TapScene& s) {
         // With the view 300 wide, the tap at x 150 is inside both the mask and the button.
         GameObject& view = s.Element("Viewport", {0, 0, 300, 2340}, s.panel);
         view.AddComponent<RectMask2D>();
         s.button->GetComponent<RectTransform>()->SetParent(view.GetComponent<RectTransform>());
     },
     Vector2{150, 1100},
     {"Button"},
     1},
    {"ColliderUnderEmptyInterface", [](TapScene& s) { s.ColliderAt("Plant", Empty); }, Empty, {"Plant"}, 0},
    {"InterfaceAboveCollider", [](TapScene& s) { s.ColliderAt("Plant", OnButton); }, OnButton, {"Button"}, 1},
    {"TwoCollidersBySortingLayer",
     [](TapScene& s) {
         // The order of 50 does not help the pot: layers are compared first, and order matters
         // only within one layer.
         s.ColliderAt("Pot", Empty).AddComponent<Sorted>("Default", 50);
         s.ColliderAt("Leaf", Empty).AddComponent<Sorted>("Plant", 0);
     },
     Empty,
     {"Leaf"},
     0},
    {"TwoCollidersByOrderInLayer",
     [](TapScene& s) {
         s.ColliderAt("Front", Empty).AddComponent<Sorted>("Plant", 3);
         s.ColliderAt("Back", Empty).AddComponent<Sorted>("Plant", 1);
     },
     Empty,
     {"Front"},
     0},
    {"TwoCollidersSameSortingNearerFirst",
     [](TapScene& s) {
         // Neither object has a sorted renderer, so layer and order tie and depth decides. Seen
         // from the camera at z -10 the depths are 15 and 8.
         s.ColliderAt("Far", Empty, 5);
         s.ColliderAt("Near", Empty, -2);
     },
     Empty,
     {"Near"},
     0},
};

class TapTest : public TapScene, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, RoutesTheTap) {
    Build();
    GetParam().arrange(*this);
    // Lets the arranged scene go through one frame, layout included, before the tap is tested
    // against it.
    Frame();
    Gestures::Tap(*app_, GetParam().tapAt);
    EXPECT_EQ(clicks, GetParam().clicked);
    EXPECT_EQ(onClick, GetParam().onClick);
    EXPECT_TRUE(reported_.empty());
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Taps, TapTest, ::testing::ValuesIn(TapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- routing rules ---

class Throwing : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

class DestroyingOnClick : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { GetGameObject().Destroy(); }
};

class DownUpRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
};

TEST_F(TapScene, ThrowingHandlerIsReportedAndTheOthersRun) {
    Build();
    // Stands between the recorder from Build and the one added next, so the second "Button" entry
    // shows that handlers after the throw still run.
    button->AddComponent<Throwing>();
    button->AddComponent<ClickRecorder>(&clicks);
    Frame();
    Gestures::Tap(*app_, OnButton);
    EXPECT_EQ(onClick, 1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button", "Button"}));
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_NE(reported_[0].find("OnPointerClick"), std::string::npos) << reported_[0];
}

TEST_F(TapScene, DestroyingAndUnsubscribingDuringDispatchIsSafe) {
    Build();
    // The recorder added after this one must still run in the same click, even though the object
    // has just been told to go.
    button->AddComponent<DestroyingOnClick>();
    button->AddComponent<ClickRecorder>(&clicks);
    // Replaces the subscription made in Build, so one click counts once. The callback then drops
    // its own subscription while the event is still being raised.
    clickSub = buttonControl->OnClick.Add([this] {
        ++onClick;
        clickSub.Reset();
    });
    Frame();
    Gestures::Tap(*app_, OnButton);
    EXPECT_EQ(onClick, 1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button", "Button"}));
    Frame();
    Gestures::Tap(*app_, OnButton); // the button is gone now
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(reported_.empty());
}

TEST_F(TapScene, ClickNeedsTheReleaseOverTheSameHandler) {
    Build();
    GameObject& other = ImageElement("Other", {600, 1000, 300, 200}, panel);
    other.AddComponent<ClickRecorder>(&clicks);
    auto& downUp = button->AddComponent<DownUpRecorder>();
    Frame();
    auto& input = Input::Of(*app_);
    // Fed as raw touches, one phase per frame, because the release has to land on a different
    // object from the press.
    input.FeedTouch({0, OnButton, {}, TouchPhase::Began});
    Frame();
    // The point (700, 1100) is inside the other element, so a click handler is found there, but it
    // is not the one chosen at the press.
    input.FeedTouch({0, {700, 1100}, {}, TouchPhase::Ended}); // released over the other one
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(downUp.log, (std::vector<std::string>{"down", "up"})); // up goes where down went
}

TEST_F(TapScene, MouseButtonIsAPointerToo) {
    Build();
    Frame();
    auto& input = Input::Of(*app_);
    // The press takes its position from the mouse during the frame's dispatch, so the position is
    // fed before that frame runs.
    input.FeedMousePosition(OnButton);
    input.FeedMouseButton(0, true);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    input.FeedMouseButton(0, false);
    Frame();
    // The down state lasts a single frame, although the click itself needed both frames.
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(onClick, 1);
}

TEST_F(TapScene, OverrideSortingCanvasIsHitAboveItsParentsElements) {
    Build();
    GameObject& popup = Element("Popup", {0, 0, 1080, 2340});
    // By sibling order alone the panel would now be on top, so only the canvas's own sorting can
    // explain the hit on the cover.
    popup.GetTransform().SetAsFirstSibling(); // earlier in the hierarchy than the panel
    auto& nested = popup.AddComponent<Canvas>();
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(10);
    ImageElement("Cover", {0, 0, 1080, 2340}, &popup).AddComponent<ClickRecorder>(&clicks);
    Frame();
    Gestures::Tap(*app_, OnButton);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Cover"}));
    EXPECT_EQ(onClick, 0);
}

TEST_F(TapScene, CameraCanvasIsHitThroughItsCamera) {
    Build();
    // Switched off so that only the camera canvas can take the taps.
    canvas_->GetGameObject().SetActive(false);
    GameObject& worldUi = app_->CreateGameObject("WorldCanvas");
    auto& c = worldUi.AddComponent<Canvas>();
    c.renderMode = RenderMode::ScreenSpaceCamera;
    // The camera stands at z -10, so a distance of 10 puts the plane at z 0. With a camera size of
    // 5, the upper corners lie at y 5.
    c.planeDistance = 10;
    // The mode and distance were changed after the component was added, so the canvas has to be
    // fitted again before its corners are read.
    c.Refresh();
    // The canvas fills the camera's view on the plane z 0, in screen-sized units.
    auto corners = c.GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[2].y, 5, 1e-3f);
    EXPECT_NEAR(corners[0].z, 0, 1e-3f);
    GameObject& target = ImageElement("Target", {500, 1100, 80, 140}, &worldUi);
    target.AddComponent<ClickRecorder>(&clicks);
    Frame();
    // The target spans x 500 to 580, so the first tap hits it and the second, at x 400, misses;
    // one entry is expected for the two.
    Gestures::Tap(*app_, {540, 1170});
    Gestures::Tap(*app_, {400, 1170});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Target"}));
}

// --- drags ---

class ScrollScene : public Testing::UiTest {
public:
    void Build() {
        GameObject& view = ImageElement("Scroll", {0, 0, 1080, 1000});
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = view.CreateChild("Content");
        auto& rt = c.AddComponent<RectTransform>();
        // The content hangs from the top edge of the view and is as wide as it. At an anchored y
        // of 0 its top shows, and a larger y moves it up.
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0, 1});
        // With 3000 of content in a view 1000 high, the scroll range is 2000.
        rt.SetSizeDelta({0, 3000});
        scroll->content = &rt;
        scroll->horizontal = false;
        // Without gliding, the position after a drag depends on the pointer's travel alone and can
        // be compared exactly.
        scroll->inertia = false;
        content = &rt;
        // The item's lower edge is 600 below the top of the content, so at rest it covers screen y
        // 400 to 600.
        GameObject& b = ImageElement("Item", {100, -600, 880, 200}, &c);
        b.GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
        button = &b.AddComponent<Button>();
        clickSub = button->OnClick.Add([this] { ++clicks; });
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    Platform::Subscription clickSub;
};

TEST_F(ScrollScene, DragOnAButtonInsideScrollsAndCancelsTheTap) {
    Build();
    Frame();
    Gestures::Drag(*app_, {540, 500}, {540, 900});
    EXPECT_EQ(clicks, 0);
    // The content follows the full 400 pixels, including the stretch before the threshold was
    // passed.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 400);
    Gestures::Tap(*app_, {540, 900}); // the item is now under the point it was dragged to
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollScene, MovementBelowTheThresholdStaysATap) {
    Build();
    Frame();
    float threshold = EventSystem::Of(*app_).DragThreshold();
    EXPECT_FLOAT_EQ(threshold, 10.0f * 440 / 160);
    // Moves 26.5 pixels against a threshold of 27.5, so no drag begins and the release still
    // clicks.
    Gestures::Drag(*app_, {540, 500}, {540, 500 + threshold - 1}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
}

TEST_F(ScrollScene, ClampedContentStopsAtItsEnds) {
    Build();
    Frame();
    // Unclamped, this would put the content at y -400 and open a gap above it.
    Gestures::Drag(*app_, {540, 500}, {540, 100}); // down: the top may not come inside
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 2000);
    // Starts from the lower end, where another 800 pixels upward must change nothing.
    Gestures::Drag(*app_, {540, 100}, {540, 900});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 2000);
}

TEST_F(ScrollScene, InertiaGlidesThenStopsAskingForFrames) {
    Build();
    scroll->inertia = true;
    Frame();
    Gestures::Drag(*app_, {540, 200}, {540, 600}, 4);
    float afterDrag = content->AnchoredPosition().y;
    Frame();
    EXPECT_GT(content->AnchoredPosition().y, afterDrag);
    // The cap makes a glide that never ends fail the check below instead of hanging the test.
    for (int i = 0; i < 600 && scroll->Velocity().Length() > 0; ++i)
        Frame();
    // Exactly zero is expected and not merely a small value, so the glide has to come to a real
    // stop.
    EXPECT_EQ(scroll->Velocity().Length(), 0);
}

// A list item that takes sideways drags itself and hands the others to the scroll view above it.
class SidewaysDraggable : public Component,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler {
public:
    ScrollRect* scroll = nullptr;
    int ownDrags = 0;
    void OnBeginDrag(PointerEventData& e) override {
        Vector2 d = e.position - e.pressPosition;
        // Decided once, at the start, so a drag keeps its owner even if it changes direction
        // later. An exact diagonal stays with the item.
        forwarding_ = std::abs(d.y) > std::abs(d.x);
        if (forwarding_)
            scroll->OnBeginDrag(e);
        else
            ++ownDrags;
    }
    void OnDrag(PointerEventData& e) override {
        if (forwarding_)
            scroll->OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (forwarding_)
            scroll->OnEndDrag(e);
    }

private:
    bool forwarding_ = false;
};

TEST_F(ScrollScene, DragsForwardedFromAnItemScrollTheView) {
    Build();
    // The item now handles drags itself, so routing stops there and the scroll view gets only what
    // is forwarded to it.
    auto& item = button->GetGameObject().AddComponent<SidewaysDraggable>();
    item.scroll = scroll;
    Frame();
    // Moves 300 across and 20 up, so the item keeps the drag and the content stays put.
    Gestures::Drag(*app_, {540, 500}, {840, 520});
    EXPECT_EQ(item.ownDrags, 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    // Moves 20 across and 300 up, so the drag is handed on and the content follows by 300.
    Gestures::Drag(*app_, {540, 500}, {560, 800});
    EXPECT_EQ(item.ownDrags, 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 300);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollScene, BackKeyIsPolledAndAnnounced) {
    Build();
    int backs = 0;
    // The subscription is kept in a local, so the callback that refers to backs does not outlast
    // it.
    auto sub = EventSystem::Of(*app_).BackPressed.Add([&] { ++backs; });
    Gestures::PressBack(*app_);
    EXPECT_EQ(backs, 1);
    // Raising the event does not use up the key: code that polls in the same frame still sees it,
    // and the next frame clears it.
    EXPECT_TRUE(Input::Of(*app_).GetKeyDown(Key::Back));
    Frame();
    EXPECT_FALSE(Input::Of(*app_).GetKeyDown(Key::Back));
}

} // namespace
