#include "platform/Engine/UI/ScreenDump.h"

#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/PlayableDirector.h"
#include "platform/Media/Skeleton.h"
#include "platform/Media/VideoPlayer.h"
#include "platform/Render/DrawList.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace Platform::Engine::UI {

namespace {

using Core::Vector2;
using Render::DrawItem;
using Render::DrawKind;

// Short numbers: whole values without decimals, others with up to two (layout arithmetic leaves
// hundredths of a pixel that mean nothing).
std::string Number(double v) {
    char buffer[48];
    double rounded = std::round(v);
    if (std::abs(v - rounded) < 0.02)
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded == 0 ? 0.0 : rounded);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

std::string RectText(float x, float y, float w, float h) {
    return Number(x) + "," + Number(y) + "," + Number(w) + "," + Number(h);
}

std::string BoundsText(const Core::Bounds& b) {
    auto lo = b.Min();
    auto size = b.Size();
    return RectText(lo.x, lo.y, size.x, size.y);
}

std::string SortingText(const Render::Sortable& s) {
    return s.SortingLayerName() + "/" + std::to_string(s.SortingOrder());
}

// The item's rectangle in screen pixels (origin bottom-left).
std::string ScreenRect(const DrawItem& item, float screenHeight) {
    Render::Quad q = item.map.QuadOf(item.localRect);
    Vector2 c[4] = {q.At(0, 0), q.At(1, 0), q.At(0, 1), q.At(1, 1)};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return RectText(x0, screenHeight - y1, x1 - x0, y1 - y0);
}

const Selectable* SelectableOf(const DrawItem& item) {
    if (auto* s = item.object->GetComponent<Selectable>())
        return s;
    if (auto* g = dynamic_cast<const Graphic*>(item.component))
        return Selectable::OwnerOf(*g);
    return nullptr;
}

std::string ValueOf(const GameObject& o) {
    if (auto* slider = o.GetComponent<Slider>())
        return Number(slider->Value());
    if (auto* toggle = o.GetComponent<Toggle>())
        return toggle->IsOn() ? "on" : "off";
    if (auto* input = o.GetComponent<InputField>())
        return Quoted(input->GetText());
    return {};
}

std::string InterfaceLine(const DrawItem& item, float screenHeight) {
    std::string line = HierarchyPath(*item.object) + " " + Render::NameOf(item.kind) +
                       " rect=" + ScreenRect(item, screenHeight);
    if (item.kind == DrawKind::UIText) {
        const auto* text = static_cast<const Text*>(item.component);
        // What shows: the text without markup, up to the last visible character.
        const auto& layout = text->Layout();
        std::string shown = layout.StrippedText();
        if (int visible = text->VisibleCharacterCount(); visible > 0 && visible < text->CharacterCount())
            shown = Platform::Text::Utf8::Truncate(
                shown, layout.Characters()[static_cast<size_t>(visible - 1)].index + 1);
        line += " text=" + Quoted(shown);
    } else if (item.kind == DrawKind::UIImage && !item.key.empty()) {
        line += " sprite=" + Quoted(item.key);
    } else if (item.kind == DrawKind::UISkeleton) {
        line += " key=" + Quoted(item.key) + " label=" + Quoted(item.label);
    }
    if (item.kind == DrawKind::UIImage)
        if (std::string value = ValueOf(*item.object); !value.empty())
            line += " value=" + value;
    if (const Selectable* s = SelectableOf(item))
        line += std::string(" interactable=") + (s->IsInteractable() ? "true" : "false");
    line += " alpha=" + Number(item.color.a);
    return line;
}

std::string WorldLine(const DrawItem& item) {
    std::string line = HierarchyPath(*item.object) + " " + Render::NameOf(item.kind);
    const auto* sortable = dynamic_cast<const Render::Sortable*>(item.component);
    std::string sorting = sortable ? " sorting=" + SortingText(*sortable) : "";
    switch (item.kind) {
    case DrawKind::Sprite: {
        const auto* s = static_cast<const Render::SpriteRenderer*>(item.component);
        line += " key=" + Quoted(item.key) + sorting + " bounds=" + BoundsText(s->Bounds());
        break;
    }
    case DrawKind::Line: {
        const auto* l = static_cast<const Render::LineRenderer*>(item.component);
        line +=
            " points=" + std::to_string(l->PositionCount()) + sorting + " bounds=" + BoundsText(l->Bounds());
        break;
    }
    case DrawKind::Skeleton: {
        const auto* k = static_cast<const Media::SkeletonAnimation*>(item.component);
        std::string animation;
        if (auto entry = k->Skeleton().AnimationState().GetCurrent(0))
            animation = entry->animation;
        line += " key=" + Quoted(item.key) + " animation=" + Quoted(animation) +
                " skin=" + Quoted(k->Skeleton().SkinName()) + sorting;
        break;
    }
    case DrawKind::Particles:
        line += " playing" + sorting;
        break;
    default:
        break;
    }
    return line;
}

void MediaLines(GameObject& o, std::ostringstream& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroyPending())
        return;
    for (auto* a : o.GetComponents<Audio::AudioSource>())
        if (a->IsEnabled() && a->IsPlaying() && a->Clip())
            out << HierarchyPath(o) << " AudioSource clip=" << Quoted(a->Clip()->key)
                << " time=" << Number(a->Time()) << '\n';
    for (auto* v : o.GetComponents<Media::VideoPlayer>())
        if (v->IsEnabled() && v->IsPlaying())
            out << HierarchyPath(o) << " VideoPlayer clip=" << Quoted(v->Clip())
                << " time=" << Number(v->Time()) << '\n';
    for (auto* d : o.GetComponents<Media::PlayableDirector>())
        if (d->IsEnabled() && d->IsPlaying())
            out << HierarchyPath(o) << " PlayableDirector time=" << Number(d->Time()) << '\n';
    for (Transform* child : o.GetTransform().Children())
        MediaLines(child->GetGameObject(), out);
}

} // namespace

std::string HierarchyPath(const GameObject& object) {
    std::string path;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        path.insert(0, "/" + t->GetGameObject().Name());
    return path;
}

std::string ScreenDump(Application& app) {
    const Screen& screen = Screen::Of(app);
    int width = static_cast<int>(screen.Width()), height = static_cast<int>(screen.Height());
    Camera* camera = Camera::MainOf(app);
    Render::DrawRequest request{camera, width, height, camera ? camera->cullingMask : 0u, true};
    std::ostringstream out;
    for (const DrawItem& item : Render::BuildDrawList(app, request)) {
        bool world = item.kind == DrawKind::Sprite || item.kind == DrawKind::Line ||
                     item.kind == DrawKind::Skeleton || item.kind == DrawKind::Particles;
        out << (world ? WorldLine(item) : InterfaceLine(item, static_cast<float>(height))) << '\n';
    }
    std::set<const Scene*> seen;
    auto scenes = app.Scenes().LoadedScenes();
    scenes.push_back(&app.Scenes().PersistentScene());
    for (Scene* scene : scenes)
        if (scene && seen.insert(scene).second)
            for (GameObject* root : scene->RootObjects())
                MediaLines(*root, out);
    return out.str();
}

std::string ScreenDump() {
    return ScreenDump(Application::Current());
}

} // namespace Platform::Engine::UI
