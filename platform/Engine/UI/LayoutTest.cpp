#include "platform/Engine/UI/Layout.h"

#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Vector2;

namespace {

class LayoutTest : public Testing::UiTest {
protected:
    // Lower-left corner of an element in canvas pixels.
    static Vector2 Corner(GameObject& o) {
        return o.GetComponent<RectTransform>()->GetWorldCorners()[0].XY();
    }
    static Vector2 Size(GameObject& o) { return o.GetComponent<RectTransform>()->Size(); }
    GameObject& Child(GameObject& parent, const std::string& name, Vector2 size) {
        return Element(name, {0, 0, size.x, size.y}, &parent);
    }
};

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenFromTheTop) {
    GameObject& column = Element("Column", {100, 1000, 400, 1000});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 20, 30, 0};
    group.spacing = 5;
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    GameObject& a = Child(column, "A", {50, 100});
    GameObject& hidden = Child(column, "Hidden", {50, 100});
    GameObject& b = Child(column, "B", {80, 40});
    b.AddComponent<LayoutElement>().preferredHeight = 60;
    hidden.SetActive(false);
    Frame();
    // Top of the column is y 2000; padding top 30.
    EXPECT_EQ(Corner(a), (Vector2{110, 1870}));
    EXPECT_EQ(Size(a), (Vector2{370, 100}));
    EXPECT_EQ(Corner(b), (Vector2{110, 1870 - 5 - 40}));
    EXPECT_EQ(Size(b).x, 370);
    EXPECT_EQ(Size(b).y, 40); // heights are not controlled: its own height stays
    // Showing the hidden child lays the column out again.
    hidden.SetActive(true);
    Frame();
    EXPECT_EQ(Corner(hidden), (Vector2{110, 1870 - 5 - 100}));
    EXPECT_EQ(Corner(b).y, 1870 - 5 - 100 - 5 - 40);
}

TEST_F(LayoutTest, HorizontalGroupAlignsAndControlsSizes) {
    GameObject& row = Element("Row", {0, 0, 1000, 200});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.childAlignment = TextAnchor::MiddleCenter;
    group.childControlWidth = true;
    group.childControlHeight = true;
    GameObject& a = Child(row, "A", {1, 1});
    auto& le = a.AddComponent<LayoutElement>();
    le.preferredWidth = 100;
    le.preferredHeight = 50;
    GameObject& b = Child(row, "B", {1, 1});
    b.AddComponent<LayoutElement>().preferredWidth = 200;
    Frame();
    // 100 + 10 + 200 = 310 wide, centred in 1000.
    EXPECT_EQ(Corner(a), (Vector2{345, 75}));
    EXPECT_EQ(Size(a), (Vector2{100, 50}));
    EXPECT_EQ(Corner(b), (Vector2{455, 100}));
    EXPECT_EQ(Size(b), (Vector2{200, 0})); // no preferred height: 0 when controlled
}

TEST_F(LayoutTest, ForceExpandSharesTheRest) {
    GameObject& row = Element("Row", {0, 0, 1000, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    GameObject& a = Child(row, "A", {0, 100});
    a.AddComponent<LayoutElement>().preferredWidth = 100;
    GameObject& b = Child(row, "B", {0, 100});
    b.AddComponent<LayoutElement>().preferredWidth = 300;
    Frame();
    EXPECT_EQ(Size(a).x, 400);
    EXPECT_EQ(Size(b).x, 600);
    EXPECT_EQ(Corner(b).x, 400);
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    int cells;
    Vector2 lastCell; // lower-left corner of the last cell
};

// A failing row prints its name.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

const GridCase GridCases[] = {
    // 1000 wide, cells 300 x 100, spacing 10: three fit in a row.
    {"FlexibleFillsTheWidth", GridLayoutGroup::Constraint::Flexible, 0, 5, {310, 1790}},
    {"FixedColumns", GridLayoutGroup::Constraint::FixedColumnCount, 2, 5, {0, 1680}},
    {"FixedRows", GridLayoutGroup::Constraint::FixedRowCount, 1, 5, {1240, 1900}},
};

class GridTable : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTable, PlacesCellsRowByRow) {
    GameObject& grid = Element("Grid", {0, 1000, 1000, 1000});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {300, 100};
    g.spacing = {10, 10};
    g.constraint = GetParam().constraint;
    g.constraintCount = GetParam().count;
    GameObject* last = nullptr;
    for (int i = 0; i < GetParam().cells; ++i)
        last = &Child(grid, "Cell" + std::to_string(i), {1, 1});
    Frame();
    EXPECT_EQ(Corner(*last), GetParam().lastCell);
    EXPECT_EQ(Size(*last), (Vector2{300, 100}));
}

INSTANTIATE_TEST_SUITE_P(Grids, GridTable, ::testing::ValuesIn(GridCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSize) {
    GameObject& list = Element("List", {0, 0, 500, 10});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.padding = {0, 0, 10, 10};
    group.spacing = 4;
    list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        Child(list, "Item" + std::to_string(i), {500, 100});
    Frame();
    EXPECT_EQ(Size(list).y, 10 + 3 * 100 + 2 * 4 + 10);
}

TEST_F(LayoutTest, ForceRebuildMeasuresAtOnce) {
    GameObject& list = Element("List", {0, 0, 500, 10});
    list.AddComponent<VerticalLayoutGroup>();
    list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child(list, "Item", {500, 120});
    LayoutRebuilder::ForceRebuild(*list.GetComponent<RectTransform>());
    EXPECT_EQ(Size(list).y, 120);
}

TEST_F(LayoutTest, OnlyChangedSubtreesAreQueued) {
    GameObject& left = Element("Left", {0, 0, 500, 1000});
    left.AddComponent<VerticalLayoutGroup>();
    GameObject& right = Element("Right", {500, 0, 500, 1000});
    right.AddComponent<VerticalLayoutGroup>();
    GameObject& l = Child(left, "L", {100, 100});
    GameObject& r = Child(right, "R", {100, 100});
    Frame();
    EXPECT_EQ(LayoutRebuilder::PendingCount(*app_), 0u);
    // Moving a laid-out child by hand: only its group is queued, and puts it back.
    r.GetComponent<RectTransform>()->SetAnchoredPosition({300, -300});
    l.GetComponent<RectTransform>()->SetSizeDelta({100, 100}); // no change, nothing queued
    EXPECT_EQ(LayoutRebuilder::PendingCount(*app_), 1u);
    Frame();
    EXPECT_EQ(Corner(r), (Vector2{500, 900}));
    // An idle frame queues nothing.
    Frame();
    EXPECT_EQ(LayoutRebuilder::PendingCount(*app_), 0u);
}

TEST_F(LayoutTest, IgnoreLayoutKeepsAChildOut) {
    GameObject& column = Element("Column", {0, 0, 400, 1000});
    column.AddComponent<VerticalLayoutGroup>();
    GameObject& badge = Child(column, "Badge", {20, 20});
    badge.AddComponent<LayoutElement>().ignoreLayout = true;
    badge.GetComponent<RectTransform>()->SetAnchoredPosition({350, 950});
    GameObject& item = Child(column, "Item", {400, 100});
    Frame();
    EXPECT_EQ(Corner(badge), (Vector2{350, 950}));
    EXPECT_EQ(Corner(item), (Vector2{0, 900}));
}

} // namespace
