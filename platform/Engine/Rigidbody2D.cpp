/*
 * Places a body's object and, at the end of each frame, turns the overlaps of its trigger
 * colliders into exit, stay and enter calls. UpdateContacts gathers the pairs that meet now,
 * compares them with contacts_, stores the new list and only then calls the handlers. OnEnable and
 * OnDisable switch those end-of-frame calls on and off.
 */
#include "platform/Engine/Rigidbody2D.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Transform.h"

#include <algorithm>

namespace Platform::Engine {

// Nothing is swept along the way: only where the body stands at the end of the frame counts for
// contacts.
void Rigidbody2D::MovePosition(Core::Vector2 position) {
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y, t.Position().z});
}

Core::Vector2 Rigidbody2D::Position() const {
    return GetTransform().Position().XY();
}

void Rigidbody2D::OnEnable() {
    SetFrameCalls(FrameCall::EndOfFrame);
}

void Rigidbody2D::OnDisable() {
    SetFrameCalls(FrameCall::None);
    // With the list empty, an overlap that still holds when the body is enabled again counts as
    // begun and gives a new enter.
    contacts_.clear();
}

void Rigidbody2D::UpdateContacts() {
    GameObject& self = GetGameObject();
    std::vector<Contact> now;
    for (Collider2D* own : self.GetComponents<Collider2D>()) {
        // Parts of a composite are skipped because the composite itself, when a trigger, stands
        // for them.
        if (!own->isTrigger || own->usedByComposite || !own->IsActiveAndEnabled() || own->IsDestroyPending())
            continue;
        const Core::Rect box = own->Bounds();
        // The bounds find the candidates; the shapes decide.
        for (Collider2D* other :
             Physics2D::OverlapBoxAll(App(), box.Center(), box.Size(), Physics2D::AllLayers))
            if (&other->GetGameObject() != &self && !other->GetGameObject().IsDestroyPending() &&
                Collider2D::ShapesOverlap(*own, *other))
                now.push_back({Ref<Collider2D>(own), Ref<Collider2D>(other)});
    }
    auto same = [](const Contact& a, const Contact& b) {
        return a.own.Get() == b.own.Get() && a.other.Get() == b.other.Get();
    };
    // Looked up anew for each contact, so components a handler adds during one contact are heard
    // for the next.
    auto handlers = [&self] {
        std::vector<ITriggerHandler2D*> out;
        for (Component* c : self.GetComponents<Component>())
            if (auto* h = dynamic_cast<ITriggerHandler2D*>(c))
                out.push_back(h);
        return out;
    };

    std::vector<Contact> previous = std::move(contacts_);
    contacts_.clear();
    std::vector<Contact> ended, stayed;
    for (const Contact& c : previous) {
        // Both Refs are checked first, since two destroyed colliders would both read as null and
        // compare equal.
        const bool still = c.own && c.other &&
                           std::any_of(now.begin(), now.end(), [&](const Contact& n) { return same(n, c); });
        if (still) {
            contacts_.push_back(c);
            stayed.push_back(c);
        } else {
            ended.push_back(c);
        }
    }
    std::vector<Contact> begun;
    for (const Contact& n : now)
        if (std::none_of(previous.begin(), previous.end(), [&](const Contact& p) { return same(p, n); })) {
            begun.push_back(n);
            // Appended after the surviving contacts, which keeps contacts_ in the order the
            // contacts began.
            contacts_.push_back(n);
        }
    // Each Ref is read again just before use, as there is no collider to pass once the other one
    // is destroyed.
    for (const Contact& c : ended)
        if (Collider2D* other = c.other.Get())
            for (ITriggerHandler2D* h : handlers())
                h->OnTriggerExit2D(*other);
    for (const Contact& c : stayed)
        if (Collider2D* other = c.other.Get())
            for (ITriggerHandler2D* h : handlers())
                h->OnTriggerStay2D(*other);
    for (const Contact& c : begun)
        if (Collider2D* other = c.other.Get())
            for (ITriggerHandler2D* h : handlers())
                h->OnTriggerEnter2D(*other);
}

} // namespace Platform::Engine
