#pragma once
// Rigidbody2D and trigger contacts in 2D.
//   Rigidbody2D         a kinematic body moved by code: MovePosition places its object (keeping its
//                       depth); once a frame, after LateUpdate's work, it compares what the trigger
//                       colliders on its object touch with the frame before and tells the handlers
//   ITriggerHandler2D   what components on the body's object implement to hear of those contacts
// A contact is a pair (own trigger collider, other collider) whose shapes meet (edges cross or one holds
// the other; a composite by its parts), not merely their bounds; colliders on the body's own object never
// count. Each frame the exits come first, in the order the contacts began, then the stays of the contacts
// that go on, in the same order, then the enters, in the order the other colliders were enabled; each
// pair is reported once when it begins, at every later frame while it lasts, and once when it ends (also
// when the other collider is disabled, or destroyed in that frame). A body that is disabled ends its
// contacts without reporting them.

#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <vector>

namespace Platform::Engine {

class Collider2D;

class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;
    virtual void OnTriggerExit2D(Collider2D& other) = 0;
    // At every frame after the enter while the contact lasts.
    virtual void OnTriggerStay2D(Collider2D&) {}
};

class Rigidbody2D : public Component {
public:
    // Only kinematic bodies exist here: they move where code puts them and are pushed by nothing.
    bool isKinematic = true;

    // Moves the object to the point (x, y), keeping its depth.
    void MovePosition(Core::Vector2 position);
    Core::Vector2 Position() const;

    // The contacts as last reported, in the order they began.
    struct Contact {
        Ref<Collider2D> own;
        Ref<Collider2D> other;
    };
    const std::vector<Contact>& Contacts() const { return contacts_; }

    // Compares the contacts with the last ones and reports the changes (what each frame does).
    void UpdateContacts();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void EndOfFrame() override { UpdateContacts(); }

private:
    std::vector<Contact> contacts_;
};

} // namespace Platform::Engine
