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
    GameObject& Box(const std::string& name, Vector2 at) {
        GameObject& o = app_->CreateGameObject(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<BoxCollider2D>();
        return o;
    }
    void Frame() { app_->Tick(1.0 / 60); }
    std::vector<std::string> Lines() { return std::exchange(log->lines, {}); }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
    Rigidbody2D* body = nullptr;
    ContactLog* log = nullptr;
};

TEST_F(TriggerContacts, EachContactIsReportedOnceWhenItBeginsAndOnceWhenItEnds) {
    Box("A", {5, 0});
    Frame();
    EXPECT_TRUE(Lines().empty());

    body->MovePosition({4.5f, 0});
    EXPECT_FLOAT_EQ(body->GetTransform().Position().z, 4) << "the depth is kept";
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter A"}));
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
    Lines();
    body->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Lines().empty());
    body->SetEnabled(true);
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"enter A"}));
}

} // namespace
