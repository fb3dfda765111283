/*
 * Runs a kinematic body through whole application frames and checks which enter, stay and exit
 * calls its contacts cause, and in what order. A test places boxes around the fixture's mover,
 * moves the body, calls Frame and compares the log with the exact lines expected. Contacts are
 * compared only inside Frame, so a move alone logs nothing. Lines empties the log as it reads it,
 * so each check covers just the frames since the last one.
 */
#include "platform/Engine/Rigidbody2D.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Physics2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Platform::Engine;
using Platform::Core::Vector2;

namespace {

// Writes "enter X" and "exit X" for the other collider's object X.
class ContactLog final : public Component, public ITriggerHandler2D {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        lines.push_back("enter " + other.GetGameObject().Name());
    }
    void OnTriggerExit2D(Collider2D& other) override {
        lines.push_back("exit " + other.GetGameObject().Name());
    }
    std::vector<std::string> lines;
};

// A dragged 1 x 1 trigger on a kinematic body at the origin, and boxes placed by the tests.
class TriggerContacts : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-trigger-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
        GameObject& mover = app_->CreateGameObject("Mover");
        // The depth of 4 differs from the boxes' 0, so every contact here also shows that depth
        // plays no part.
        mover.GetTransform().SetPosition({0, 0, 4});
        mover.AddComponent<BoxCollider2D>().isTrigger = true;
        body = &mover.AddComponent<Rigidbody2D>();
        log = &mover.AddComponent<ContactLog>();
        // A collider of the body's own object never counts.
        mover.AddComponent<BoxCollider2D>().size = {3, 3};
    }
    void TearDown() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The box has the default 1 x 1 size and is no trigger: only the body's own collider has to be
    // one.
    GameObject& Box(const std::string& name, Vector2 at) {
        GameObject& o = app_->CreateGameObject(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<BoxCollider2D>();
        return o;
    }
    // One tick brings one end of frame, and so one comparison of contacts.
    void Frame() { app_->Tick(1.0 / 60); }
    std::vector<std::string> Lines() { return std::exchange(log->lines, {}); }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
    // Both are owned by the application and dangle once TearDown resets it.
    Rigidbody2D* body = nullptr;
    ContactLog* log = nullptr;
};

TEST_F(TriggerContacts, EachContactIsReportedOnceWhenItBeginsAndOnceWhenItEnds) {
    Box("A", {5, 0});
    Frame();
    EXPECT_TRUE(Lines().empty());

    // The mover now spans x 4 to 5 and A spans 4.5 to 5.5.
    body->MovePosition({4.5f, 0});
    EXPECT_FLOAT_EQ(body->GetTransform().Position().z, 4) << "the depth is kept";
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter A"}));
    // The contact goes on in these frames, but ContactLog leaves OnTriggerStay2D at its empty
    // default, so nothing is logged.
    Frame();
    body->MovePosition({4.8f, 0.2f});
    Frame();
    EXPECT_TRUE(Lines().empty()) << "staying in touch reports nothing";

    body->MovePosition({10, 0});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"exit A"}));
    Frame();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(TriggerContacts, ExitsComeBeforeEntersAndEntersInTheOrderTheCollidersWereEnabled) {
    Box("A", {0, 0});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter A"}));
    // C is made before B, so enabling order, not name or position from left to right, puts it
    // first. Both overlap the mover's 4.5 to 5.5, and A, ending at 0.5, is left behind.
    Box("C", {5.2f, 0});
    Box("B", {4.8f, 0});
    body->MovePosition({5, 0});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"exit A", "enter C", "enter B"}));
}

TEST_F(TriggerContacts, AColliderThatGoesEndsItsContact) {
    GameObject& a = Box("A", {0.5f, 0});
    GameObject& b = Box("B", {-0.5f, 0});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter A", "enter B"}));
    // Two ways to go, with the mover at rest: A turns inactive, while B is marked for destruction
    // but still exists when its exit is reported, so its name can be read.
    a.SetActive(false);
    b.Destroy();
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"exit A", "exit B"}));
    a.SetActive(true);
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter A"}));
}

TEST_F(TriggerContacts, ABodyThatIsDisabledReportsNothingAndStartsAfresh) {
    Box("A", {0, 0});
    Frame();
    // Drops the enter line, so that the next check sees only what disabling the body causes.
    Lines();
    body->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Lines().empty());
    body->SetEnabled(true);
    // The overlap never stopped, yet it is reported as new because disabling cleared the contacts.
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter A"}));
}

// Writes "enter X", "stay X" and "exit X" for the other collider's object X.
class ContactAndStayLog final : public Component, public ITriggerHandler2D {
public:
    void OnTriggerEnter2D(Collider2D& other) override { Add("enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Add("stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Add("exit", other); }
    // One list for all three kinds, so the order between them shows.
    std::vector<std::string> lines;

private:
    void Add(const char* what, Collider2D& other) {
        lines.push_back(std::string(what) + " " + other.GetGameObject().Name());
    }
};

TEST_F(TriggerContacts, AContactThatGoesOnIsReportedAtEveryLaterFrameUntilItEnds) {
    // A second handler beside the fixture's log; both hear of every contact.
    auto& stays = body->GetGameObject().AddComponent<ContactAndStayLog>();
    GameObject& a = Box("A", {0.5f, 0});
    GameObject& b = Box("B", {-0.5f, 0});
    Frame();
    EXPECT_EQ(stays.lines, (std::vector<std::string>{"enter A", "enter B"}));
    stays.lines.clear();
    Frame();
    Frame();
    // Two frames with two stays each, in the order the contacts began. The frame of the enters
    // gave no stay.
    EXPECT_EQ(stays.lines, (std::vector<std::string>{"stay A", "stay B", "stay A", "stay B"}));
    stays.lines.clear();
    a.SetActive(false);
    Frame();
    // A's exit comes before B's stay within the same frame.
    EXPECT_EQ(stays.lines, (std::vector<std::string>{"exit A", "stay B"}));
    stays.lines.clear();
    b.Destroy();
    Frame();
    EXPECT_EQ(stays.lines, (std::vector<std::string>{"exit B"}));
    stays.lines.clear();
    Frame();
    EXPECT_TRUE(stays.lines.empty());
}

TEST_F(TriggerContacts, ContactsAreDecidedByShapesNotByBounds) {
    // A right triangle whose long edge faces the mover: its bounds take in the mover's corner, its shape
    // does not.
    GameObject& wedge = app_->CreateGameObject("Wedge");
    // In world space the long edge runs from (2.3, 0.3) to (0.3, 2.3), where x + y = 2.6. The
    // mover's corner (0.5, 0.5) is past the bounds' start at 0.3, but its sum is only 1.
    wedge.GetTransform().SetPosition({0.3f, 0.3f, 0});
    wedge.AddComponent<PolygonCollider2D>().points = {{2, 0}, {2, 2}, {0, 2}};
    Frame();
    EXPECT_TRUE(Lines().empty()) << "inside the wedge's bounds, outside its shape";

    // The mover spans 0.9 to 1.9 on both axes, so its corners' sums run from 1.8 to 3.8, on both
    // sides of 2.6.
    body->MovePosition({1.4f, 1.4f});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter Wedge"})) << "edges cross";

    // A circle whose bounds' corner holds the mover but whose disc does not.
    GameObject& disc = app_->CreateGameObject("Disc");
    disc.GetTransform().SetPosition({-9, -9, 0});
    disc.AddComponent<CircleCollider2D>().radius = 1;
    // The mover's nearest corner is (-8.1, -8.1), inside the disc's bounds, which end at -8, but
    // about 1.27 from its centre, beyond the radius of 1.
    body->MovePosition({-7.6f, -7.6f});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"exit Wedge"}));
    // The mover's corners are about 0.71 from the centre, so no edges cross and only the test for
    // one shape holding the other can find this contact.
    body->MovePosition({-9, -9});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter Disc"})) << "a disc that holds the mover";
}

TEST_F(TriggerContacts, ACompositeTouchesByItsPartsAndStandsForThem) {
    // Two 1 x 1 parts at x = 3 and x = 7: the composite's bounds span 2.5 to 7.5, its shape has a gap.
    GameObject& plant = app_->CreateGameObject("Plant");
    plant.AddComponent<CompositeCollider2D>().isTrigger = true;
    for (float x : {3.0f, 7.0f}) {
        GameObject& part = plant.CreateChild("Part");
        part.GetTransform().SetPosition({x, 0, 0});
        part.AddComponent<BoxCollider2D>().usedByComposite = true;
    }
    auto& composite = *plant.GetComponent<CompositeCollider2D>();
    EXPECT_EQ(composite.Bounds(), Platform::Core::Rect::MinMax({2.5f, -0.5f}, {7.5f, 0.5f}));
    EXPECT_TRUE(composite.OverlapPoint({7.2f, 0.1f}));
    EXPECT_FALSE(composite.OverlapPoint({5, 0})) << "between the parts";
    // The point is the middle of the first part, whose own collider must be absent from the
    // result.
    EXPECT_EQ(Physics2D::OverlapPointAll(*app_, {3, 0}, Physics2D::AllLayers),
              (std::vector<Collider2D*>{&composite}))
        << "a part counts only through its composite";

    // The mover spans 4.5 to 5.5, inside the gap from 3.5 to 6.5.
    body->MovePosition({5, 0});
    Frame();
    EXPECT_TRUE(Lines().empty()) << "in the gap between the parts";
    // Its right side now reaches 7.2, into the second part, which starts at 6.5. The log names the
    // composite's object, not the part.
    body->MovePosition({6.7f, 0.2f});
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter Plant"}));
}

} // namespace
