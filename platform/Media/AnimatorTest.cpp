#include "platform/Media/Animator.h"
#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Platform;
using Media::Animator;

namespace {

// Reads a trigger in its own LateUpdate, the way a scene component would in the same frame.
class TriggerReader : public Engine::Component {
public:
    explicit TriggerReader(Animator& a) : animator(a) { SetFrameCalls(Engine::FrameCall::LateUpdate); }
    Animator& animator;
    int seen = 0;

protected:
    void LateUpdate() override { seen += animator.IsTriggerSet("Open"); }
};

} // namespace

TEST(AnimatorTest, ParametersKeepTheirTypeAndATriggerLastsUntilTheEndOfItsFrame) {
    Engine::Application app(
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-anim", 1});
    auto& o = app.CreateGameObject("door");
    auto& animator = o.AddComponent<Animator>();
    auto& reader = o.AddComponent<TriggerReader>(animator);

    animator.SetBool("IsOpen", true);
    animator.SetInteger("Stage", 3);
    animator.SetFloat("Speed", 0.5f);
    EXPECT_TRUE(animator.GetBool("IsOpen"));
    EXPECT_EQ(animator.GetInteger("Stage"), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(animator.GetInteger("IsOpen"), 0) << "a bool read as an int is the zero value";
    EXPECT_FALSE(animator.GetBool("Missing"));

    animator.SetTrigger("Open");
    app.Tick(0.1);
    EXPECT_EQ(reader.seen, 1) << "seen during the frame";
    EXPECT_FALSE(animator.IsTriggerSet("Open")) << "consumed at its end";
    app.Tick(0.1);
    EXPECT_EQ(reader.seen, 1);

    animator.SetTrigger("Open");
    animator.ResetTrigger("Open");
    app.Tick(0.1);
    EXPECT_EQ(reader.seen, 1);

    animator.Play("Closed");
    animator.Play("Closed");
    EXPECT_EQ(animator.CurrentState(), "Closed");
    EXPECT_EQ(animator.PlayCount(), 2);
}
