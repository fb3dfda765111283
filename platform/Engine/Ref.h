#pragma once
// Object and Ref<T>.
//   Object   base of game objects and components: carries the handle that Refs share
//   Ref<T>   a weak handle to an object or component; reads as empty once its target is destroyed
//
// A Ref never owns or keeps alive what it names (unlike the strong, counted references the name
// often means elsewhere): the application owns every object, and a destroyed target is gone at the
// end of the frame whatever Refs point at it.
//
// Never keep a raw pointer to another object across frames: keep a Ref and check it. A Ref may name an
// interface that a component implements.

#include <memory>
#include <type_traits>

namespace Platform::Engine {

class Object;

namespace Detail {
struct Handle {
    Object* object = nullptr; // null once the object is destroyed
};
} // namespace Detail

class Object {
public:
    Object() : handle_(std::make_shared<Detail::Handle>(Detail::Handle{this})) {}
    virtual ~Object() { handle_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    template <typename T>
    friend class Ref;
    std::shared_ptr<Detail::Handle> handle_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { // NOLINT: a pointer converts to its Ref
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else if (target)
            object = dynamic_cast<const Object*>(target); // an interface of a component
        if (object) {
            handle_ = object->handle_;
            target_ = target;
        }
    }
    Ref(T& target) : Ref(&target) {} // NOLINT
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {} // NOLINT

    T* Get() const { return handle_ && handle_->object ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        handle_.reset();
        target_ = nullptr;
    }
    // True when the Ref was set to an object that has since been destroyed.
    bool WasDestroyed() const { return handle_ && !handle_->object; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<Detail::Handle> handle_;
    T* target_ = nullptr;
};

} // namespace Platform::Engine
