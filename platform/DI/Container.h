#pragma once
// Platform::DI: the dependency-injection container.
//
//   Container          a set of bindings with an optional parent; lookups that miss go to the parent
//   Deps<...>          a class's list of constructor dependencies (`using Dependencies = DI::Deps<...>;`)
//   Optional<T>        a dependency that may be missing (null when nothing is bound)
//   All<T>             every binding of T, in this container and then its parents
//   Installer          a plain installer: binds a group of services
//   ITickable          a service ticked once a frame by its context
//   IInitializable     a service whose Initialize runs once, after its context is built
//   Factory<P, A...>   makes a new P per call: the call's arguments first, the rest resolved
//   SignalBus          typed signals (SignalBus.h)
//
// Binding, in the installer:
//   c.Bind<IFoo>().To<Foo>();                        single, lazy (the defaults)
//   c.Bind<IFoo, IBar>().To<Foo>().NonLazy();        one instance behind two interfaces, made at Start
//   c.Bind<Foo>().AsSingle();                        to itself
//   c.Bind<IFoo, Foo>().To<Foo>();                   to an interface and to itself
//   c.Bind<IFoo>().FromInstance(existing);
//   c.Bind<IFoo>().FromMethod<Foo>([](Container& c) { ... });
//   c.Bind<Foo>().AsSingle().WithArguments(42);      constructor: Foo(int, <Dependencies>...)
//   c.BindFactory<Foo, int>();                       resolve Factory<Foo, int>, call Create(7)
//   c.Bind<Foo>().AsTransient();                     a new instance on every resolve
//
// Construction: a class with `using Dependencies = Deps<A, Optional<B>>;` is built as
// `T(arguments..., shared_ptr<A>, shared_ptr<B>)`; a class without the declaration with its arguments only.
// Objects that are not built by the container (components) take their services in one method,
// `InjectDependencies(...)` or `Inject(...)`; `c.Inject(obj)` reads its parameter types off the member
// pointer. A parameter may be shared_ptr<T>, Optional<T>, std::vector<shared_ptr<T>> (every binding),
// shared_ptr<Container> (the injecting container) or shared_ptr<SignalBus>.
//
// Singles are owned by the container that holds their binding and built from that container (a project
// service never sees a scene's bindings). Two bindings to one concrete type in one container share the
// instance. Destroying the container releases its singles, newest first. Everything runs on the main thread.

#include "platform/DI/Interfaces.h"
#include "platform/DI/TypeName.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::DI {

class SignalBus;

// Resolution failed: nothing bound, more than one binding, or a cycle. The text names the types.
class ResolutionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CycleError : public ResolutionError {
public:
    using ResolutionError::ResolutionError;
};

template <typename Product, typename... Args>
class Factory;

namespace Detail {

template <typename T, typename = void>
struct HasDependencies : std::false_type {};
template <typename T>
struct HasDependencies<T, std::void_t<typename T::Dependencies>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<Optional<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsAll : std::false_type {};
template <typename T>
struct IsAll<All<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsVectorOfShared : std::false_type {};
template <typename T>
struct IsVectorOfShared<std::vector<std::shared_ptr<T>>> : std::true_type {
    using Element = T;
};

// Parameter types of a member function pointer.
template <typename M>
struct MethodTraits;
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...)> {
    using Args = std::tuple<std::decay_t<A>...>;
};
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...) noexcept> {
    using Args = std::tuple<std::decay_t<A>...>;
};

template <typename T>
concept HasInjectDependencies = requires {
    &T::InjectDependencies;
};
template <typename T>
concept HasInject = requires {
    &T::Inject;
};

// What makes and keeps the instances behind one binding statement.
struct Provider {
    std::string concreteName;
    std::type_index concrete = typeid(void);
    bool single = true;
    bool nonLazy = false;
    bool sharesByType = false; // constructed by the container: shared with other bindings of the type
    // Makes a new instance (as the concrete type, erased). Set by the builder.
    std::function<std::shared_ptr<void>(Container& owner)> make;
    std::shared_ptr<void> instance;
};

struct Binding {
    std::shared_ptr<Provider> provider;
    // Turns the concrete instance into a pointer to the contract (erased).
    std::shared_ptr<void> (*upcast)(const std::shared_ptr<void>&) = nullptr;
    std::type_index contract = typeid(void);
};

template <typename Concrete, typename Contract>
std::shared_ptr<void> Upcast(const std::shared_ptr<void>& p) {
    return std::static_pointer_cast<void>(
        std::static_pointer_cast<Contract>(std::static_pointer_cast<Concrete>(p)));
}

} // namespace Detail

template <typename Concrete, typename... Contracts>
class ConcreteBinding;
template <typename... Contracts>
class ContractBinding;

class Container : public std::enable_shared_from_this<Container> {
public:
    // Containers live in shared_ptrs (factories and sub-containers hold them weakly).
    static std::shared_ptr<Container> Create(std::shared_ptr<Container> parent = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const std::shared_ptr<Container>& Parent() const { return parent_; }
    // A child container: what it does not bind is looked up here.
    std::shared_ptr<Container> CreateSubContainer();

    // --- binding ---
    template <typename... Contracts>
    ContractBinding<Contracts...> Bind();
    template <typename Product, typename... Args>
    void BindFactory();
    // A factory of an interface that makes `Concrete`.
    template <typename Product, typename Concrete, typename... Args>
    void BindFactoryTo();

    template <typename T, typename... A>
    void Install(A&&... args) {
        T installer(std::forward<A>(args)...);
        installer.InstallBindings(*this);
    }
    void Install(Installer& installer) { installer.InstallBindings(*this); }

    template <typename S>
    void DeclareSignal();
    SignalBus& Signals();

    // --- resolving ---
    template <typename T>
    std::shared_ptr<T> Resolve();
    // Null when nothing is bound (here or in a parent).
    template <typename T>
    std::shared_ptr<T> TryResolve();
    template <typename T>
    std::vector<std::shared_ptr<T>> ResolveAll();
    template <typename T>
    bool HasBinding() const;

    // Builds T from its Dependencies with `args` first. Not bound, not kept.
    template <typename T, typename... Args>
    std::shared_ptr<T> Instantiate(Args&&... args);

    // Calls obj's InjectDependencies (or Inject) with resolved services. No method: nothing to do.
    template <typename T>
    void Inject(T& obj);
    template <typename T>
    static constexpr bool NeedsInjection() {
        return Detail::HasInjectDependencies<T> || Detail::HasInject<T>;
    }

    // Creates the non-lazy bindings, collects the tickables and calls every Initialize, in binding
    // order. Called once, after the installers ran.
    void Start();
    bool IsStarted() const { return started_; }
    // Ticks every tickable in binding order. A throwing tickable does not stop the others; the first
    // exception is rethrown after the last one ran.
    void Tick();
    size_t TickableCount() const { return tickables_.size(); }

    // --- used by the binding builders ---
    void AddBinding(Detail::Binding binding);

    template <typename T>
    auto ResolveParameter();

private:
    explicit Container(std::shared_ptr<Container> parent);

    const std::vector<Detail::Binding>* FindLocal(std::type_index contract) const;
    // The single binding of a contract, searching up the chain; null when none.
    std::pair<Container*, const Detail::Binding*> FindBinding(std::type_index contract,
                                                              const std::string& name);
    std::shared_ptr<void> Produce(Container& owner, const Detail::Binding& binding);
    std::shared_ptr<void> ResolveErased(std::type_index contract, const std::string& name, bool optional);

    std::shared_ptr<Container> parent_;
    std::unordered_map<std::type_index, std::vector<Detail::Binding>> bindings_;
    std::vector<Detail::Binding> order_; // every binding, in the order it was made
    // Singles built by construction, by concrete type: shared by every such binding of the type here.
    std::unordered_map<std::type_index, std::shared_ptr<void>> sharedSingles_;
    std::vector<std::shared_ptr<void>> created_; // singles in creation order, released newest first
    std::vector<std::shared_ptr<ITickable>> tickables_;
    std::shared_ptr<SignalBus> signals_;
    bool started_ = false;
};

// Bind<Contracts...>() before the concrete type is chosen.
template <typename... Contracts>
class ContractBinding {
public:
    explicit ContractBinding(Container& c) : c_(c) {}

    template <typename Concrete>
    ConcreteBinding<Concrete, Contracts...> To() {
        static_assert(!std::is_abstract_v<Concrete>, "To<T>() needs a concrete type");
        return ConcreteBinding<Concrete, Contracts...>(c_, MakeByConstruction<Concrete>());
    }
    template <typename Instance>
    ConcreteBinding<Instance, Contracts...> FromInstance(std::shared_ptr<Instance> instance) {
        if (!instance)
            throw ResolutionError("FromInstance given a null " + TypeName<Instance>());
        auto p = std::make_shared<Detail::Provider>();
        p->concreteName = TypeName<Instance>();
        p->concrete = typeid(Instance);
        p->instance = instance;
        p->make = [instance](Container&) { return std::static_pointer_cast<void>(instance); };
        return ConcreteBinding<Instance, Contracts...>(c_, p);
    }
    // A method that makes the instance (called once for a single).
    template <typename Made>
    ConcreteBinding<Made, Contracts...> FromMethod(std::function<std::shared_ptr<Made>(Container&)> method) {
        auto p = std::make_shared<Detail::Provider>();
        p->concreteName = TypeName<Made>();
        p->concrete = typeid(Made);
        p->make = [method = std::move(method)](Container& c) {
            return std::static_pointer_cast<void>(method(c));
        };
        return ConcreteBinding<Made, Contracts...>(c_, p);
    }

    // Self-binding shorthands: bind the first contract to itself.
    using Self = std::tuple_element_t<0, std::tuple<Contracts...>>;
    ConcreteBinding<Self, Contracts...> AsSingle() { return To<Self>().AsSingle(); }
    ConcreteBinding<Self, Contracts...> AsTransient() { return To<Self>().AsTransient(); }
    ConcreteBinding<Self, Contracts...> NonLazy() { return To<Self>().NonLazy(); }
    ConcreteBinding<Self, Contracts...> Lazy() { return To<Self>(); }
    template <typename... A>
    ConcreteBinding<Self, Contracts...> WithArguments(A&&... args) {
        return To<Self>().WithArguments(std::forward<A>(args)...);
    }

private:
    template <typename T, typename... D>
    static constexpr bool BuildableFrom(Deps<D...>*) {
        return std::is_constructible_v<
            T, decltype(std::declval<Container&>().template ResolveParameter<D>())...>;
    }
    template <typename T>
    static constexpr bool Buildable() {
        if constexpr (Detail::HasDependencies<T>::value)
            return BuildableFrom<T>(static_cast<typename T::Dependencies*>(nullptr));
        else
            return std::is_default_constructible_v<T>;
    }
    template <typename Concrete>
    std::shared_ptr<Detail::Provider> MakeByConstruction() {
        auto p = std::make_shared<Detail::Provider>();
        p->concreteName = TypeName<Concrete>();
        p->concrete = typeid(Concrete);
        p->sharesByType = true;
        if constexpr (Buildable<Concrete>()) {
            p->make = [](Container& c) { return std::static_pointer_cast<void>(c.Instantiate<Concrete>()); };
        } else {
            // Only usable with WithArguments, which replaces this.
            p->make = [](Container&) -> std::shared_ptr<void> {
                throw ResolutionError(TypeName<Concrete>() + " needs constructor arguments (WithArguments)");
            };
        }
        return p;
    }
    Container& c_;
};

// Bind<Contracts...>().To<Concrete>(): lifetime and arguments. The binding is registered at once;
// these calls adjust it.
template <typename Concrete, typename... Contracts>
class ConcreteBinding {
public:
    ConcreteBinding(Container& c, std::shared_ptr<Detail::Provider> provider)
        : provider_(std::move(provider)) {
        static_assert((std::is_convertible_v<Concrete*, Contracts*> && ...),
                      "the bound type must derive from every contract");
        (c.AddBinding(Detail::Binding{provider_, &Detail::Upcast<Concrete, Contracts>, typeid(Contracts)}),
         ...);
    }
    ConcreteBinding& AsSingle() {
        provider_->single = true;
        return *this;
    }
    ConcreteBinding& AsTransient() {
        provider_->single = false;
        provider_->sharesByType = false;
        return *this;
    }
    ConcreteBinding& Lazy() {
        provider_->nonLazy = false;
        return *this;
    }
    ConcreteBinding& NonLazy() {
        provider_->nonLazy = true;
        return *this;
    }
    // Constructor arguments given before the resolved dependencies.
    template <typename... A>
    ConcreteBinding& WithArguments(A&&... args) {
        provider_->sharesByType = false;
        provider_->make = [tuple = std::make_tuple(std::decay_t<A>(std::forward<A>(args))...)](Container& c) {
            return std::apply(
                [&c](const auto&... a) {
                    return std::static_pointer_cast<void>(c.Instantiate<Concrete>(a...));
                },
                tuple);
        };
        return *this;
    }

private:
    std::shared_ptr<Detail::Provider> provider_;
};

// Makes a new product per call, with the call's arguments first and the rest of its dependencies
// resolved from the container that holds the factory's binding.
template <typename Product, typename... Args>
class Factory {
public:
    using Maker = std::function<std::shared_ptr<Product>(Container&, Args...)>;
    Factory(std::weak_ptr<Container> container, Maker maker)
        : container_(std::move(container)), maker_(std::move(maker)) {}

    std::shared_ptr<Product> Create(Args... args) {
        auto c = container_.lock();
        if (!c)
            throw ResolutionError("Factory of " + TypeName<Product>() +
                                  " used after its container was destroyed");
        return maker_(*c, std::move(args)...);
    }

private:
    std::weak_ptr<Container> container_;
    Maker maker_;
};

// --- implementation ---

template <typename... Contracts>
ContractBinding<Contracts...> Container::Bind() {
    static_assert(sizeof...(Contracts) > 0, "Bind needs at least one type");
    return ContractBinding<Contracts...>(*this);
}

template <typename Product, typename Concrete, typename... Args>
void Container::BindFactoryTo() {
    std::weak_ptr<Container> weak = weak_from_this();
    auto factory = std::make_shared<Factory<Product, Args...>>(weak, [](Container& c, Args... args) {
        return std::static_pointer_cast<Product>(c.Instantiate<Concrete>(std::move(args)...));
    });
    Bind<Factory<Product, Args...>>().FromInstance(factory);
}

template <typename Product, typename... Args>
void Container::BindFactory() {
    BindFactoryTo<Product, Product, Args...>();
}

template <typename T>
std::shared_ptr<T> Container::Resolve() {
    if constexpr (std::is_same_v<T, Container> || std::is_same_v<T, SignalBus>)
        return ResolveParameter<T>();
    else
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), TypeName<T>(), false));
}

template <typename T>
std::shared_ptr<T> Container::TryResolve() {
    if constexpr (std::is_same_v<T, Container> || std::is_same_v<T, SignalBus>)
        return ResolveParameter<T>();
    else
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), TypeName<T>(), true));
}

template <typename T>
std::vector<std::shared_ptr<T>> Container::ResolveAll() {
    std::vector<std::shared_ptr<T>> out;
    for (Container* c = this; c; c = c->parent_.get())
        if (auto* list = c->FindLocal(typeid(T))) {
            auto copy = *list; // producing may add bindings elsewhere
            for (auto& b : copy)
                out.push_back(std::static_pointer_cast<T>(Produce(*c, b)));
        }
    return out;
}

template <typename T>
bool Container::HasBinding() const {
    for (const Container* c = this; c; c = c->parent_.get())
        if (c->FindLocal(typeid(T)))
            return true;
    return false;
}

template <typename T>
auto Container::ResolveParameter() {
    if constexpr (std::is_same_v<T, Container>) {
        return shared_from_this();
    } else if constexpr (std::is_same_v<T, SignalBus>) {
        return std::shared_ptr<SignalBus>(shared_from_this(), &Signals());
    } else if constexpr (Detail::IsOptional<T>::value) {
        using E = typename Detail::IsOptional<T>::Element;
        return Optional<E>(TryResolve<E>());
    } else if constexpr (Detail::IsAll<T>::value) {
        return ResolveAll<typename Detail::IsAll<T>::Element>();
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        return ResolveParameter<typename Detail::IsSharedPtr<T>::Element>();
    } else if constexpr (Detail::IsVectorOfShared<T>::value) {
        return ResolveAll<typename Detail::IsVectorOfShared<T>::Element>();
    } else {
        return Resolve<T>();
    }
}

namespace Detail {
template <typename T, typename... D, typename... Args>
std::shared_ptr<T> ConstructWith(Container& c, Deps<D...>*, Args&&... args) {
    // Resolve in declaration order (a braced list is evaluated left to right).
    auto resolved =
        std::tuple<decltype(c.template ResolveParameter<D>())...>{c.template ResolveParameter<D>()...};
    return std::apply(
        [&](auto&&... deps) { return std::make_shared<T>(std::forward<Args>(args)..., std::move(deps)...); },
        std::move(resolved));
}
template <typename T, typename... P>
void CallInject(Container& c, T& obj, std::tuple<P...>*) {
    auto resolved =
        std::tuple<decltype(c.template ResolveParameter<P>())...>{c.template ResolveParameter<P>()...};
    std::apply(
        [&](auto&&... deps) {
            if constexpr (HasInjectDependencies<T>)
                obj.InjectDependencies(std::move(deps)...);
            else
                obj.Inject(std::move(deps)...);
        },
        std::move(resolved));
}
} // namespace Detail

template <typename T, typename... Args>
std::shared_ptr<T> Container::Instantiate(Args&&... args) {
    if constexpr (Detail::HasDependencies<T>::value) {
        return Detail::ConstructWith<T>(*this, static_cast<typename T::Dependencies*>(nullptr),
                                        std::forward<Args>(args)...);
    } else {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
}

template <typename T>
void Container::Inject(T& obj) {
    if constexpr (Detail::HasInjectDependencies<T>) {
        using Args = typename Detail::MethodTraits<decltype(&T::InjectDependencies)>::Args;
        Detail::CallInject(*this, obj, static_cast<Args*>(nullptr));
    } else if constexpr (Detail::HasInject<T>) {
        using Args = typename Detail::MethodTraits<decltype(&T::Inject)>::Args;
        Detail::CallInject(*this, obj, static_cast<Args*>(nullptr));
    }
}

} // namespace Platform::DI

#include "platform/DI/SignalBus.h"

namespace Platform::DI {
template <typename S>
void Container::DeclareSignal() {
    Signals().Declare<S>();
}
} // namespace Platform::DI
