#pragma once
// The small half of Platform::DI, for classes that take part in injection without building or
// resolving anything themselves (the container is in Container.h):
//
//   Deps<...>        a class's list of constructor dependencies (`using Dependencies = DI::Deps<...>;`)
//   Optional<T>      a dependency that may be missing (null when nothing is bound)
//   All<T>           every binding of T, in this container and then its parents
//   ITickable        a service ticked once a frame by its context
//   IInitializable   a service whose Initialize runs once, after its context is built
//   Installer        a plain installer: binds a group of services

#include <memory>
#include <utility>

namespace Platform::DI {

class Container;

template <typename... Ts>
struct Deps {};

// A dependency that may be missing. Converts to the shared_ptr<T> a constructor takes.
template <typename T>
class Optional {
public:
    Optional() = default;
    explicit Optional(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    operator std::shared_ptr<T>() const { return ptr_; } // NOLINT: implicit by design
    const std::shared_ptr<T>& Ptr() const { return ptr_; }
    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return static_cast<bool>(ptr_); }

private:
    std::shared_ptr<T> ptr_;
};

// Every binding of T (this container first, then its parents), as a dependency.
template <typename T>
struct All {};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

} // namespace Platform::DI
