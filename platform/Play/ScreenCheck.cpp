/*
 * Finds layout faults on the current screen by building its draw list once and running four passes
 * over it and over the live elements. An item's index is its place in the drawing order, so a
 * higher index lies on top; the passes use this to tell what covers what, and full-screen pictures
 * split the list into layers. Draw items measure y downwards, while element rectangles and
 * findings measure it upwards, so rectangles are flipped before the two are compared or reported.
 * The passes append to one shared list, which is handed over at the end. Findings can then be
 * written as text or matched against allowances.
 */
#include "platform/Play/ScreenCheck.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/ScreenDump.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace Platform::Play {

namespace UI = Engine::UI;
using Core::Rect;
using Core::Vector2;
using Engine::GameObject;
using Render::DrawItem;
using Render::DrawKind;

namespace {

// Pixels an element may pass an edge by, for rounding.
constexpr float EdgeSlack = 2;
// Two texts' letters must cross by this many pixels each way to count.
constexpr float TextCrossing = 2;
// A text's lines may run past its rectangle by this much of the font size (the ascender and
// descender of a single line sized to the font already pass it a little).
constexpr float TextLineSlack = 0.25f;
// A picture above a text counts as covering it from this alpha on, and when it hides at least this
// share of the text's letter boxes.
constexpr float OpaqueAlpha = 0.9f;
constexpr float CoveredShare = 0.05f;
// Distance in pixels between the points Covered tests; each opaque hit stands for a 3 by 3 cell, 9
// square pixels.
constexpr float SampleStep = 3;

std::string RectText(const Rect& r) {
    std::ostringstream s;
    s << "(" << std::lround(r.x) << ", " << std::lround(r.y) << ", " << std::lround(r.width) << ", "
      << std::lround(r.height) << ")";
    return s.str();
}

// The walk starts at the object itself, so an object counts as inside itself. CoveredControls
// relies on this when a tap lands on the control.
bool Inside(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == &ancestor)
            return true;
    return false;
}

// Pixel space of the draw list (y down) to screen space (y up).
struct Flip {
    float height;
    // The result's y is the lower edge, so the height is taken off too: on a screen 1920 high, a
    // box at y 100 and 50 high comes out at y 1770.
    Rect operator()(const Rect& pixels) const {
        return {pixels.x, height - pixels.y - pixels.height, pixels.width, pixels.height};
    }
};

// Gives the upright box around the points, so a rotated rectangle yields its bounding box. The
// starting values are beyond real coordinates, and the first point replaces them.
Rect BoxOf(std::initializer_list<Vector2> points) {
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vector2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect PixelsOf(const Render::PixelRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
            static_cast<float>(r.height)};
}

// Negative sizes count as empty as well as zero, so rectangles that merely touch do not overlap.
bool Empty(const Rect& r) {
    return r.width <= 0 || r.height <= 0;
}

// A text's written lines in pixels (y down): one box per line with letters, from its first to its
// last letter, `below` to `above` times the font's descender and ascender around the baseline.
std::vector<Rect> LineBoxes(const DrawItem& item, float below, float above) {
    std::vector<Rect> boxes;
    const auto* text = dynamic_cast<const UI::Text*>(item.component);
    if (!text)
        return boxes;
    const auto& layout = text->Layout();
    const auto& chars = layout.Characters();
    const auto& m = layout.Metrics();
    const Rect r = text->Rect().LocalRect();
    for (const auto& line : layout.Lines()) {
        float x0 = 1e30f, x1 = -1e30f;
        // The range is checked against the character list as well as the line's own count, so a
        // line that claims more characters than were laid out cannot read past the end.
        for (size_t i = line.firstCharacter;
             i < line.firstCharacter + line.characterCount && i < chars.size(); ++i) {
            const auto& c = chars[i];
            // Blanks (space, tab, ideographic space, no-break space) are skipped so that those at
            // a line's ends do not widen its box.
            if (c.codePoint == ' ' || c.codePoint == '\t' || c.codePoint == 0x3000 || c.codePoint == 0xA0)
                continue;
            x0 = std::min(x0, c.position.x);
            x1 = std::max(x1, c.position.x + c.advance);
        }
        // A line of blanks only leaves the starting values in place, with x0 above x1, and gets no
        // box.
        if (x0 > x1)
            continue;
        // Layout measures y upwards, with the descender below the baseline. With baseline 10,
        // descender -4, ascender 16 and factors 0.5 and 0.8, the box runs from 8 to 22.8.
        const float y0 = line.baseline + m.descender * below, y1 = line.baseline + m.ascender * above;
        // All four corners go through the map because it may rotate the text; two opposite corners
        // would then give too small a box.
        boxes.push_back(BoxOf({item.map({r.x + x0, r.y + y0}), item.map({r.x + x1, r.y + y0}),
                               item.map({r.x + x0, r.y + y1}), item.map({r.x + x1, r.y + y1})}));
    }
    return boxes;
}

Rect Union(const std::vector<Rect>& boxes) {
    // Without this return the next line would read a first box that does not exist.
    if (boxes.empty())
        return {};
    Vector2 lo{boxes[0].x, boxes[0].y}, hi{boxes[0].XMax(), boxes[0].YMax()};
    for (const Rect& b : boxes) {
        lo = {std::min(lo.x, b.x), std::min(lo.y, b.y)};
        hi = {std::max(hi.x, b.XMax()), std::max(hi.y, b.YMax())};
    }
    return Rect::MinMax(lo, hi);
}

// Whether the picture of an image or sprite item is opaque at a pixel (y down).
bool OpaqueAt(const DrawItem& item, Vector2 p) {
    // Solves p = origin + u * edgeU + v * edgeV for u and v, so rotated and skewed pictures work
    // too. With edges (100, 0) and (0, 50) the determinant is 5000, and a point (25, 10) from the
    // origin gives u 0.25 and v 0.2.
    const Render::Quad q = item.map.QuadOf(item.localRect);
    const float det = q.edgeU.x * q.edgeV.y - q.edgeU.y * q.edgeV.x;
    // A quad squashed to a line or a point has no area to hide anything, and dividing by its
    // determinant would blow up.
    if (std::abs(det) < 1e-6f)
        return false;
    const Vector2 d = p - q.origin;
    const float u = (d.x * q.edgeV.y - d.y * q.edgeV.x) / det;
    const float v = (q.edgeU.x * d.y - q.edgeU.y * d.x) / det;
    // A point can lie in the item's bounding box and still miss the quad when the picture is
    // rotated.
    if (u < 0 || u > 1 || v < 0 || v > 1)
        return false;
    float alpha = item.color.a;
    // Without a texture the item's colour alone decides, as for a plain coloured panel.
    if (item.texture && !item.texture->IsEmpty()) {
        const auto& t = *item.texture;
        const float tu = item.uvMin.x + u * (item.uvMax.x - item.uvMin.x);
        const float tv = item.uvMin.y + v * (item.uvMax.y - item.uvMin.y);
        // At the far edge u is 1, which can land one past the last texel; the clamp brings it
        // back.
        const int x = std::clamp(static_cast<int>(tu * static_cast<float>(t.Width())), 0, t.Width() - 1);
        const int y = std::clamp(static_cast<int>(tv * static_cast<float>(t.Height())), 0, t.Height() - 1);
        alpha *= static_cast<float>(t.At(x, y).a) / 255.0f;
    }
    // Tint and texel alpha are multiplied: under a full tint a texel of 230 passes (0.902) and one
    // of 229 does not (0.898).
    return alpha >= OpaqueAlpha;
}

bool IsPicture(const DrawItem& item) {
    return item.kind == DrawKind::Sprite || item.kind == DrawKind::UIImage;
}

bool IsPlaceholder(const DrawItem& item) {
    switch (item.kind) {
    case DrawKind::Sprite:
    case DrawKind::UIImage:
    case DrawKind::Skeleton:
    case DrawKind::UISkeleton:
        // An empty key names no picture, so a plain coloured box is not reported.
        return !item.key.empty() && !item.texture;
    default:
        return false;
    }
}

// World sprites and skeletons are left out, so OffScreen does not report a scene object that
// reaches past the screen's edge.
bool IsInterface(const DrawItem& item) {
    return item.kind == DrawKind::UIImage || item.kind == DrawKind::UIText ||
           item.kind == DrawKind::UISkeleton;
}

// Good for one check: the draw list is taken at construction and its items point at live objects
// and components, so the scene must not change before Run has finished.
class Checker {
public:
    explicit Checker(Engine::Application& app) : app_(app), screen_(UI::Screen::Of(app)) {
        width_ = screen_.Width();
        height_ = screen_.Height();
        flip_ = {height_};
        Engine::Camera* camera = Engine::Camera::MainOf(app);
        // Without a main camera the request carries a null camera and a culling mask of 0.
        Render::DrawRequest request{camera, static_cast<int>(width_), static_cast<int>(height_),
                                    camera ? camera->cullingMask : 0u, true};
        items_ = Render::BuildDrawList(app, request);
        // A picture over the whole screen (a modal's backdrop, a fade) starts a new layer: what lies
        // beneath it is not meant to be read or reached until it goes.
        nextBackdrop_.assign(items_.size() + 1, items_.size());
        // Runs backwards so that each entry can copy the one after it; the extra last entry means
        // no backdrop follows. With five items and a backdrop at index 2 the entries are 2, 2, 2,
        // 5, 5, 5.
        for (size_t i = items_.size(); i-- > 0;) {
            const DrawItem& item = items_[i];
            // Bounds are cut by the clip first, so a huge picture seen through a small mask is no
            // backdrop. Alpha is not looked at: a faint dimming layer counts as much as a solid
            // one.
            const bool backdrop =
                IsPicture(item) &&
                CoversScreen(flip_(Rect::Intersect(PixelsOf(item.bounds), PixelsOf(item.clip))));
            nextBackdrop_[i] = backdrop ? i : nextBackdrop_[i + 1];
        }
    }

    // The order of these calls is the order of the findings. Call it once only, since the list is
    // moved out.
    std::vector<Finding> Run() {
        CoveredControls();
        Texts();
        OffScreen();
        Placeholders();
        return std::move(findings_);
    }

private:
    // On a screen 1080 wide, a rectangle from x 2 to x 1078 still counts as reaching both sides.
    bool CoversScreen(const Rect& r) const {
        return r.x <= EdgeSlack && r.y <= EdgeSlack && r.XMax() >= width_ - EdgeSlack &&
               r.YMax() >= height_ - EdgeSlack;
    }

    // Stores the object's path rather than a pointer, so a finding stays usable after the object
    // is gone.
    void Add(FindingKind kind, GameObject& object, Rect rect, std::string other = {}, Rect otherRect = {},
             std::string detail = {}) {
        findings_.push_back(
            {kind, UI::HierarchyPath(object), rect, std::move(other), otherRect, std::move(detail)});
    }

    // Asks the event system what a tap would hit instead of reading the draw list, because
    // something that takes taps need not be what is drawn on top.
    void CoveredControls() {
        auto& events = UI::EventSystem::Of(app_);
        for (GameObject* o : Elements::All(app_)) {
            bool control = false;
            // One enabled, interactable Selectable is enough, even if others on the same object
            // are disabled.
            for (auto* s : o->GetComponents<UI::Selectable>())
                control = control || (s->IsActiveAndEnabled() && s->IsInteractable());
            if (!control)
                continue;
            auto visible = Elements::VisibleRect(*o);
            if (!visible)
                continue;
            const Vector2 centre = visible->Center();
            GameObject* top = events.Raycast(centre);
            // A hit on a child, such as a button's label, or on a parent is not a cover. No hit at
            // all is passed over too, as there is nothing to name as the cover.
            if (!top || Inside(*top, *o) || Inside(*o, *top))
                continue;
            auto topRect = Elements::ScreenRect(*top);
            if (topRect && CoversScreen(*topRect))
                continue;
            std::ostringstream at;
            at << "at (" << std::lround(centre.x) << ", " << std::lround(centre.y) << ")";
            Add(FindingKind::CoveredControl, *o, *visible, UI::HierarchyPath(*top), topRect.value_or(Rect{}),
                at.str());
        }
    }

    // Works in three stages: overflow for each text while the letter boxes are gathered, then
    // crossings between pairs, then covers. Crossings need the boxes of both texts, so they wait
    // until the gathering is done.
    void Texts() {
        struct Written {
            size_t index;
            std::vector<Rect> tight; // letter boxes, for crossings and covers
        };
        std::vector<Written> texts;
        for (size_t i = 0; i < items_.size(); ++i) {
            const DrawItem& item = items_[i];
            if (item.kind != DrawKind::UIText)
                continue;
            // Done before clipping, so a text that a mask cuts away entirely is still checked
            // against its own rectangle.
            Overflow(item);
            const Rect clip = PixelsOf(item.clip);
            std::vector<Rect> tight;
            // The factors trim the box to less than the font's full height, so lines set close
            // together do not count as crossing just because their ascenders and descenders meet.
            for (const Rect& b : LineBoxes(item, 0.5f, 0.8f))
                if (Rect c = Rect::Intersect(b, clip); !Empty(c))
                    tight.push_back(c);
            if (!tight.empty())
                texts.push_back({i, std::move(tight)});
        }
        // Each pair is taken once, with the earlier drawn text first. A backdrop between the two
        // ends the comparison: with one at index 2, texts at 0 and 4 are skipped, as 2 is not
        // above 4.
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b)
                if (nextBackdrop_[texts[a].index] > texts[b].index)
                    Crossing(texts[a].index, texts[a].tight, texts[b].index, texts[b].tight);
        for (const Written& t : texts)
            Covered(t.index, t.tight);
    }

    // Measures in the text's own layout units, where 0 is the bottom of its rectangle, so the
    // result does not depend on how the canvas is scaled.
    void Overflow(const DrawItem& item) {
        const auto* text = dynamic_cast<const UI::Text*>(item.component);
        const auto& layout = text->Layout();
        const auto& m = layout.Metrics();
        const Rect r = text->Rect().LocalRect();
        const float slack = TextLineSlack * text->FontSize();
        // Turns the pixel slack into layout units: at scale 2 the 2 pixels become 1 unit. The
        // lower limit keeps a scale of 0 from dividing by zero.
        const float hslack = EdgeSlack / std::max(item.map.Scale(), 1e-3f);
        float top = -1e30f, bottom = 1e30f, left = 1e30f, right = -1e30f;
        const auto& chars = layout.Characters();
        for (const auto& line : layout.Lines()) {
            if (line.characterCount == 0)
                continue;
            top = std::max(top, line.baseline + m.ascender);
            bottom = std::min(bottom, line.baseline + m.descender);
            for (size_t i = line.firstCharacter;
                 i < line.firstCharacter + line.characterCount && i < chars.size(); ++i) {
                if (chars[i].codePoint == ' ')
                    continue;
                left = std::min(left, chars[i].position.x);
                right = std::max(right, chars[i].position.x + chars[i].advance);
            }
        }
        // Still the starting values: no line had a character, so there is nothing to fit.
        if (top < bottom)
            return;
        std::string how;
        // Height is judged first, and width only if the height fits, so a text gets at most one
        // overflow finding. With a height of 100 and font size 40 the slack is 10: a top at 112 is
        // reported, one at 108 is not. A text of spaces alone leaves left above right and skips
        // the width test.
        if (top > r.height + slack || bottom < -slack)
            how = std::to_string(layout.Lines().size()) + " lines need " +
                  std::to_string(std::lround(top - bottom)) + " of " + std::to_string(std::lround(r.height)) +
                  " high";
        else if (left <= right && (left < -hslack || right > r.width + hslack))
            how = "a line needs " + std::to_string(std::lround(right - left)) + " of " +
                  std::to_string(std::lround(r.width)) + " wide";
        if (how.empty())
            return;
        Rect lines = Union(LineBoxes(item, 1, 1));
        Add(FindingKind::TextOverflow, *item.object, flip_(lines), {}, flip_(PixelsOf(item.bounds)), how);
    }

    // Stops at the first pair of lines that cross, so two texts give at most one finding. The
    // rectangles reported span the whole of each text, not just the crossing.
    void Crossing(size_t a, const std::vector<Rect>& boxesA, size_t b, const std::vector<Rect>& boxesB) {
        for (const Rect& x : boxesA)
            for (const Rect& y : boxesB) {
                Rect c = Rect::Intersect(x, y);
                if (c.width >= TextCrossing && c.height >= TextCrossing) {
                    Add(FindingKind::OverlappingTexts, *items_[a].object, flip_(Union(boxesA)),
                        UI::HierarchyPath(*items_[b].object), flip_(Union(boxesB)));
                    return;
                }
            }
    }

    void Covered(size_t index, const std::vector<Rect>& boxes) {
        float area = 0;
        for (const Rect& b : boxes)
            area += b.width * b.height;
        const GameObject& text = *items_[index].object;
        // Begins just above the text and stops before the next backdrop, which is therefore not
        // tested as a cover itself. The lookup at index + 1 is valid even for the last item
        // because the table has one extra entry.
        for (size_t j = index + 1; j < nextBackdrop_[index + 1]; ++j) {
            const DrawItem& cover = items_[j];
            // The tint is a cheap first test, since texel alpha can only lower it. A picture on
            // the text's own object or on one of its parents is taken as its background.
            if (!IsPicture(cover) || cover.color.a < OpaqueAlpha || Inside(text, *cover.object))
                continue;
            const Rect coverClip = Rect::Intersect(PixelsOf(cover.bounds), PixelsOf(cover.clip));
            float hidden = 0;
            for (const Rect& b : boxes) {
                Rect c = Rect::Intersect(b, coverClip);
                if (Empty(c))
                    continue;
                // Samples the middle of each cell: a box from 10 to 20 is tested at 11.5, 14.5 and
                // 17.5. The area is an estimate, as a cell cut by the box's edge still counts in
                // full.
                for (float y = c.y + SampleStep / 2; y < c.YMax(); y += SampleStep)
                    for (float x = c.x + SampleStep / 2; x < c.XMax(); x += SampleStep)
                        if (OpaqueAt(cover, {x, y}))
                            hidden += SampleStep * SampleStep;
            }
            // Each cover is weighed alone; two that hide 3% each are not added up. Letter boxes of
            // 4000 square pixels need 200 hidden, which takes 23 hits of 9.
            if (hidden > 0 && hidden >= CoveredShare * area) {
                Add(FindingKind::CoveredText, *items_[index].object, flip_(Union(boxes)),
                    UI::HierarchyPath(*cover.object), flip_(coverClip));
                return;
            }
        }
    }

    // Goes through the drawn items first, then through elements that are missing from the draw
    // list. The set of seen objects joins the two parts, so no object is reported twice.
    void OffScreen() {
        const Rect screen{0, 0, width_, height_};
        std::set<const GameObject*> seen;
        for (const DrawItem& item : items_) {
            if (!IsInterface(item) || !seen.insert(item.object).second)
                continue;
            // Texts are measured by their written lines at full font height, since their rectangle
            // may reach past the screen where nothing is written.
            Rect drawn = item.kind == DrawKind::UIText ? Union(LineBoxes(item, 1, 1)) : PixelsOf(item.bounds);
            if (Empty(drawn))
                continue;
            Rect shown = flip_(drawn);
            // The mask is in screen space, so the flip has to come first.
            if (auto mask = Elements::MaskRect(*item.object))
                shown = Rect::Intersect(shown, *mask);
            if (Empty(shown))
                continue;
            const bool spansWidth = shown.x <= EdgeSlack && shown.XMax() >= width_ - EdgeSlack;
            const bool spansHeight = shown.y <= EdgeSlack && shown.YMax() >= height_ - EdgeSlack;
            // Texts get no such exemption: a line that runs across the whole width and past it is
            // still reported.
            if (item.kind != DrawKind::UIText && (spansWidth || spansHeight))
                continue;
            const bool out = shown.x < -EdgeSlack || shown.y < -EdgeSlack ||
                             shown.XMax() > width_ + EdgeSlack || shown.YMax() > height_ + EdgeSlack;
            if (out)
                Add(FindingKind::OffScreen, *item.object, shown, {}, {},
                    Empty(Rect::Intersect(shown, screen)) ? "wholly off" : "partly off");
        }
        // Shown elements the draw list leaves out because none of them is on the screen.
        for (GameObject* o : Elements::All(app_)) {
            if (seen.count(o) || !o->ActiveInHierarchy() || UI::CanvasGroup::EffectiveAlpha(*o) <= 0)
                continue;
            bool drawn = false;
            for (auto* g : o->GetComponents<UI::Graphic>())
                drawn = drawn || (g->IsActiveAndEnabled() && g->DrawColor().a > 0);
            auto* canvas = o->GetComponentInParent<UI::Canvas>();
            if (!drawn || !canvas || !canvas->IsActiveAndEnabled())
                continue;
            // An empty text draws nothing, wherever its rectangle lies.
            if (auto* text = o->GetComponent<UI::Text>(); text && text->VisibleCharacterCount() == 0)
                continue;
            auto rect = Elements::ScreenRect(*o);
            // An element that is partly on the screen is skipped here, so what remains is wholly
            // off.
            if (!rect || Empty(*rect) || !Empty(Rect::Intersect(*rect, screen)))
                continue;
            if (auto mask = Elements::MaskRect(*o); mask && Empty(Rect::Intersect(*rect, *mask)))
                continue; // scrolled out of its view
            Add(FindingKind::OffScreen, *o, *rect, {}, {}, "wholly off");
        }
    }

    void Placeholders() {
        // Keyed by object and picture, so an object drawn as several items with the same missing
        // key gives one finding, while two missing keys on it give two.
        std::set<std::pair<const GameObject*, std::string>> seen;
        for (const DrawItem& item : items_)
            if (IsPlaceholder(item) && seen.insert({item.object, item.key}).second)
                Add(FindingKind::Placeholder, *item.object, flip_(PixelsOf(item.bounds)), item.key);
    }

    Engine::Application& app_;
    UI::Screen& screen_;
    float width_ = 0, height_ = 0;
    // Set in the constructor once the screen's height is known; flipping with the initial 0 would
    // give wrong positions.
    Flip flip_{0};
    std::vector<DrawItem> items_;
    std::vector<size_t> nextBackdrop_; // for each item, the first backdrop from it on (or the end)
    std::vector<Finding> findings_;
};

} // namespace

const char* NameOf(FindingKind kind) {
    switch (kind) {
    case FindingKind::CoveredControl:
        return "covered-control";
    case FindingKind::OverlappingTexts:
        return "overlapping-texts";
    case FindingKind::CoveredText:
        return "covered-text";
    case FindingKind::OffScreen:
        return "off-screen";
    case FindingKind::TextOverflow:
        return "text-overflow";
    case FindingKind::Placeholder:
        return "placeholder";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// The kinds use the spare fields differently: other is a path for covers and crossings but the
// picture's key for a placeholder, and otherRect is the text's own bounds for an overflow. An
// overflow might read "text-overflow /Canvas/Title (0, 0, 90, 60): does not fit (0, 0, 80, 40), 2
// lines need 60 of 40 high". A kind without a case here would print only its name, path and
// rectangle.
std::string Finding::Describe() const {
    std::string s = std::string(NameOf(kind)) + " " + path + " " + RectText(rect);
    switch (kind) {
    case FindingKind::CoveredControl:
        s += ": under " + other + " " + RectText(otherRect) + " " + detail;
        break;
    case FindingKind::OverlappingTexts:
        s += ": crosses " + other + " " + RectText(otherRect);
        break;
    case FindingKind::CoveredText:
        s += ": under " + other + " " + RectText(otherRect);
        break;
    case FindingKind::OffScreen:
        s += ": " + detail + " the screen";
        break;
    case FindingKind::TextOverflow:
        s += ": does not fit " + RectText(otherRect) + ", " + detail;
        break;
    case FindingKind::Placeholder:
        s += ": no picture for \"" + other + "\"";
        break;
    }
    return s;
}

// A leading slash asks for the exact full path; otherwise only the last part of the finding's path
// is compared. "Back" accepts /Canvas/Back and /Menu/Back but not /Canvas/Back/Icon, and
// "Canvas/Back" matches nothing, since a last part holds no slash.
bool Allowance::Matches(const Finding& finding) const {
    if (path.starts_with("/"))
        return finding.path == path;
    auto slash = finding.path.find_last_of('/');
    return finding.path.substr(slash == std::string::npos ? 0 : slash + 1) == path;
}

// Builds a new Checker for each call, so nothing carries over from an earlier screen.
std::vector<Finding> CheckScreen(Engine::Application& app) {
    return Checker(app).Run();
}

} // namespace Platform::Play
