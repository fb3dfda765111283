#include "game/Actions/ActionDispatch.h"
#include "game/Actions/ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary::Actions;
using namespace Orvane::Tessary::Actions::Testing;
using Platform::Engine::GameObject;

enum class HandlerKind { Plain, Bool, Throwing };
struct Handler {
    HandlerKind kind;
    const char* label;
    bool enabled = true;
};
enum class Channel { Plain, BoolTrue };

struct DispatchRow {
    const char* name;
    std::vector<Handler> own;    // on the trigger's object
    std::vector<Handler> parent; // on its parent
    Channel channel;
    std::vector<std::string> runs;
    int reported; // exceptions reported
};

void PrintTo(const DispatchRow& row, std::ostream* os) {
    *os << row.name;
}

const DispatchRow dispatchRows[] = {
    {"OwnDisabledParentTwoEnabled",
     {{HandlerKind::Plain, "own", false}},
     {{HandlerKind::Plain, "p1"}, {HandlerKind::Plain, "p2"}},
     Channel::Plain,
     {"p1", "p2"},
     0},
    {"OwnEnabledParentTwo",
     {{HandlerKind::Plain, "own"}},
     {{HandlerKind::Plain, "p1"}, {HandlerKind::Plain, "p2"}},
     Channel::Plain,
     {"own"},
     0},
    {"OwnInComponentOrder",
     {{HandlerKind::Plain, "a"}, {HandlerKind::Plain, "b", false}, {HandlerKind::Plain, "c"}},
     {},
     Channel::Plain,
     {"a", "c"},
     0},
    {"FirstThrowsSecondRuns",
     {{HandlerKind::Throwing, "first"}, {HandlerKind::Plain, "second"}},
     {{HandlerKind::Plain, "parent"}},
     Channel::Plain,
     {"first", "second"},
     1},
    {"PlainTriggerOnlyBoolActionsNear",
     {{HandlerKind::Bool, "own"}},
     {{HandlerKind::Bool, "parent"}},
     Channel::Plain,
     {},
     0},
    {"PlainTriggerPassesBoolOwnForPlainParent",
     {{HandlerKind::Bool, "own"}},
     {{HandlerKind::Plain, "parent"}},
     Channel::Plain,
     {"parent"},
     0},
    {"BoolTriggerSkipsPlainActions",
     {{HandlerKind::Plain, "own"}, {HandlerKind::Bool, "flag"}},
     {{HandlerKind::Bool, "parent"}},
     Channel::BoolTrue,
     {"flag=true"},
     0},
    {"NothingAnywhere", {}, {}, Channel::Plain, {}, 0},
};

class Dispatch : public ActionScene, public ::testing::WithParamInterface<DispatchRow> {
protected:
    void Add(GameObject& object, const Handler& h) {
        Platform::Engine::Component* c = nullptr;
        switch (h.kind) {
        case HandlerKind::Plain:
            c = &object.AddComponent<LoggedAction>(&log, h.label);
            break;
        case HandlerKind::Bool:
            c = &object.AddComponent<LoggedBoolAction>(&log, h.label);
            break;
        case HandlerKind::Throwing:
            c = &object.AddComponent<ThrowingAction>(&log, h.label);
            break;
        }
        c->SetEnabled(h.enabled);
    }
};

TEST_P(Dispatch, RunsTheNearestObjectsEnabledHandlers) {
    const DispatchRow& row = GetParam();
    GameObject& parent = Create("Parent");
    GameObject& child = parent.CreateChild("Child");
    for (const Handler& h : row.own)
        Add(child, h);
    for (const Handler& h : row.parent)
        Add(parent, h);
    int ran = row.channel == Channel::Plain ? FireActions(child) : FireActions(child, true);
    EXPECT_EQ(log, row.runs);
    EXPECT_EQ(ran, static_cast<int>(row.runs.size()));
    ASSERT_EQ(static_cast<int>(reported.size()), row.reported);
    if (row.reported > 0) {
        EXPECT_NE(reported[0].find("ThrowingAction.OnAction on 'Child'"), std::string::npos) << reported[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Dispatch, ::testing::ValuesIn(dispatchRows),
                         [](const ::testing::TestParamInfo<DispatchRow>& info) { return info.param.name; });

TEST_F(ActionScene, HandlersOnAnInactiveObjectDoNotCountAndTheParentRuns) {
    GameObject& parent = Create("Parent");
    GameObject& child = parent.CreateChild("Child");
    child.AddComponent<LoggedAction>(&log, "own");
    parent.AddComponent<LoggedAction>(&log, "parent");
    child.SetActive(false);
    FireActions(child);
    EXPECT_EQ(log, std::vector<std::string>{"parent"});
}

} // namespace
