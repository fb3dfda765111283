/*
 * Exercises the dependency-injection container from the outside: lifetimes, parent lookup,
 * constructor arguments, factories, injection, ticking, signals and teardown. Tests bind small
 * fake services, resolve them, and judge the result by a shared construction counter, by pointer
 * identity, or by the fixed numbers the two clocks return. Where a test calls Start, its bindings
 * come first, because Start builds the non-lazy ones and collects the tickables.
 */
#include "platform/DI/Container.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform::DI;

namespace {

// Raised by the constructors of FixedClock, Both and Service only; Product and the other fakes
// leave it alone, so they don't disturb the expected counts.
int constructed = 0;

struct IClockLike {
    virtual ~IClockLike() = default;
    virtual int Now() const = 0;
};
struct ILogLike {
    virtual ~ILogLike() = default;
    virtual std::string Name() const = 0;
};

struct FixedClock : IClockLike {
    FixedClock() { ++constructed; }
    int Now() const override { return 42; }
};

// One class behind two interfaces.
struct Both : IClockLike, ILogLike {
    Both() { ++constructed; }
    int Now() const override { return 7; }
    std::string Name() const override { return "both"; }
};

// The second dependency resolves to an Optional<ILogLike>, which must convert implicitly to the
// shared_ptr the constructor takes.
struct Service {
    using Dependencies = Deps<IClockLike, Optional<ILogLike>>;
    Service(std::shared_ptr<IClockLike> c, std::shared_ptr<ILogLike> l)
        : clock(std::move(c)), log(std::move(l)) {
        ++constructed;
    }
    std::shared_ptr<IClockLike> clock;
    std::shared_ptr<ILogLike> log;
};

// Arguments first, then resolved dependencies.
struct Product {
    using Dependencies = Deps<IClockLike>;
    Product(std::string n, int v, std::shared_ptr<IClockLike> c)
        : name(std::move(n)), value(v), clock(std::move(c)) {}
    std::string name;
    int value;
    std::shared_ptr<IClockLike> clock;
};

// CycleA's Deps names CycleB before its definition; an incomplete type is enough there, since
// nothing is built until a test binds both.
struct CycleB;
struct CycleA {
    using Dependencies = Deps<CycleB>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
    using Dependencies = Deps<CycleA>;
    explicit CycleB(std::shared_ptr<CycleA>) {}
};

struct NeedsLog {
    using Dependencies = Deps<ILogLike>;
    explicit NeedsLog(std::shared_ptr<ILogLike>) {}
};

// The counter is a global, so it is zeroed before each test; that lets the tests expect absolute
// counts whatever ran earlier.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { constructed = 0; }
};

} // namespace

TEST_F(ContainerTest, SingleIsLazyAndSharedThroughTheParentChain) {
    auto project = Container::Create();
    project->Bind<IClockLike>().To<FixedClock>();
    project->Start();
    EXPECT_EQ(constructed, 0) << "lazy is the default";

    auto scene = project->CreateSubContainer();
    // The scene has no clock binding, so the lookup moves up and the project builds and keeps the
    // instance. The next resolve, made on the project itself, must return that same object.
    auto a = scene->Resolve<IClockLike>();
    auto b = project->Resolve<IClockLike>();
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Now(), 42);
}

TEST_F(ContainerTest, NonLazyIsMadeAtStart) {
    auto c = Container::Create();
    c->Bind<IClockLike>().To<FixedClock>().NonLazy();
    EXPECT_EQ(constructed, 0);
    c->Start();
    EXPECT_EQ(constructed, 1);
    c->Resolve<IClockLike>();
    EXPECT_EQ(constructed, 1);
}

TEST_F(ContainerTest, TransientMakesOneInstancePerResolve) {
    auto c = Container::Create();
    c->Bind<IClockLike>().To<FixedClock>().AsTransient();
    // Both temporaries live until the comparison ends, so the second clock cannot reuse the first
    // one's address and look equal.
    EXPECT_NE(c->Resolve<IClockLike>(), c->Resolve<IClockLike>());
    EXPECT_EQ(constructed, 2);
}

TEST_F(ContainerTest, SeveralInterfacesAndSelfShareOneInstance) {
    auto c = Container::Create();
    c->Bind<IClockLike, ILogLike, Both>().To<Both>();
    auto clock = c->Resolve<IClockLike>();
    auto log = c->Resolve<ILogLike>();
    auto self = c->Resolve<Both>();
    EXPECT_EQ(constructed, 1);
    // The two interfaces are separate base subobjects of Both and can have different addresses, so
    // the pointers are cast back to Both before they are compared.
    EXPECT_EQ(dynamic_cast<Both*>(clock.get()), self.get());
    EXPECT_EQ(dynamic_cast<Both*>(log.get()), self.get());
    EXPECT_EQ(log->Name(), "both");
}

// Each statement here has its own provider, unlike the single statement above. Sharing rests on
// the concrete type: To marks the provider as shared by type, and the container keeps one such
// single per type.
TEST_F(ContainerTest, SeparateBindingsOfOneTypeShareTheSingle) {
    auto c = Container::Create();
    c->Bind<IClockLike>().To<Both>();
    c->Bind<ILogLike>().To<Both>();
    auto clock = c->Resolve<IClockLike>();
    auto log = c->Resolve<ILogLike>();
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(dynamic_cast<Both*>(clock.get()), dynamic_cast<Both*>(log.get()));
}

TEST_F(ContainerTest, FromInstanceAndFromMethod) {
    auto c = Container::Create();
    auto existing = std::make_shared<FixedClock>();
    c->Bind<IClockLike>().FromInstance(existing);
    int calls = 0;
    // A provider is single unless told otherwise, so the method's result is kept after the first
    // resolve and the second one doesn't call it.
    c->Bind<ILogLike>().FromMethod<Both>([&calls](Container&) {
        ++calls;
        return std::make_shared<Both>();
    });
    EXPECT_EQ(c->Resolve<IClockLike>().get(), existing.get());
    c->Resolve<ILogLike>();
    c->Resolve<ILogLike>();
    EXPECT_EQ(calls, 1) << "a single from a method is made once";
}

TEST_F(ContainerTest, OptionalDependencyIsNullWhenUnbound) {
    auto c = Container::Create();
    c->Bind<IClockLike>().To<FixedClock>();
    c->Bind<Service>().AsSingle();
    auto s = c->Resolve<Service>();
    EXPECT_NE(s->clock, nullptr);
    EXPECT_EQ(s->log, nullptr);
    EXPECT_EQ(c->TryResolve<ILogLike>(), nullptr);

    auto d = Container::Create();
    d->Bind<IClockLike>().To<Both>();
    d->Bind<ILogLike>().To<Both>();
    d->Bind<Service>().AsSingle();
    EXPECT_NE(d->Resolve<Service>()->log, nullptr);
}

TEST_F(ContainerTest, WithArgumentsComeBeforeResolvedDependencies) {
    auto c = Container::Create();
    c->Bind<IClockLike>().To<FixedClock>();
    // Product can't be built from a clock alone, so the default maker would throw; WithArguments
    // replaces it. AsSingle hands back a copy of the builder, but the copy shares the provider
    // already registered, so the change still reaches the binding.
    c->Bind<Product>().AsSingle().WithArguments(std::string("sender"), 3);
    auto p = c->Resolve<Product>();
    EXPECT_EQ(p->name, "sender");
    EXPECT_EQ(p->value, 3);
    EXPECT_EQ(p->clock->Now(), 42);
}

TEST_F(ContainerTest, FactoryMakesANewProductPerCall) {
    auto c = Container::Create();
    c->Bind<IClockLike>().To<FixedClock>();
    c->BindFactory<Product, std::string, int>();
    // The argument types are part of the contract: this must name the same Factory<Product,
    // std::string, int> that BindFactory registered.
    auto factory = c->Resolve<Factory<Product, std::string, int>>();
    auto a = factory->Create("a", 1);
    auto b = factory->Create("b", 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(b->value, 2);
    EXPECT_EQ(a->clock, b->clock) << "resolved dependencies are the context's singles";
}

TEST_F(ContainerTest, FactoryOutlivingItsContainerThrows) {
    std::shared_ptr<Factory<Product, std::string, int>> factory;
    {
        auto c = Container::Create();
        c->Bind<IClockLike>().To<FixedClock>();
        c->BindFactory<Product, std::string, int>();
        factory = c->Resolve<Factory<Product, std::string, int>>();
    }
    // The factory holds its container weakly, so keeping the factory doesn't keep the container;
    // Create fails to lock it and throws before any Product is made.
    EXPECT_THROW(factory->Create("late", 0), ResolutionError);
}

TEST_F(ContainerTest, MissingBindingNamesTheTypeAndItsUser) {
    auto c = Container::Create();
    c->Bind<NeedsLog>().AsSingle();
    try {
        c->Resolve<NeedsLog>();
        FAIL() << "expected a ResolutionError";
    } catch (const ResolutionError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("ILogLike"), std::string::npos) << text;
        EXPECT_NE(text.find("NeedsLog"), std::string::npos) << text;
    }
}

TEST_F(ContainerTest, CycleIsDetectedAndNamed) {
    auto c = Container::Create();
    c->Bind<CycleA>().AsSingle();
    c->Bind<CycleB>().AsSingle();
    try {
        c->Resolve<CycleA>();
        // Reached only if no exception came; FAIL records a failure and returns. Catching
        // CycleError rather than its base also checks the exact kind of error.
        FAIL() << "expected a CycleError";
    } catch (const CycleError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("CycleA"), std::string::npos) << text;
        EXPECT_NE(text.find("CycleB"), std::string::npos) << text;
    }
    // The failed attempt leaves the container usable.
    c->Bind<IClockLike>().To<FixedClock>();
    EXPECT_NO_THROW(c->Resolve<IClockLike>());
}

TEST_F(ContainerTest, ChildBindingHidesParentAndParentServicesNeverSeeChildBindings) {
    auto project = Container::Create();
    project->Bind<NeedsLog>().AsSingle();
    auto scene = project->CreateSubContainer();
    scene->Bind<ILogLike>().To<Both>();
    // NeedsLog lives in the project container, so its dependency is looked up there.
    EXPECT_THROW(scene->Resolve<NeedsLog>(), ResolutionError);

    project->Bind<IClockLike>().To<FixedClock>();
    scene->Bind<IClockLike>().To<Both>();
    EXPECT_EQ(scene->Resolve<IClockLike>()->Now(), 7);
    EXPECT_EQ(project->Resolve<IClockLike>()->Now(), 42);
}

TEST_F(ContainerTest, ResolveAllWalksTheChainAndOneOfManyIsAmbiguous) {
    auto project = Container::Create();
    project->Bind<IClockLike>().To<FixedClock>();
    auto scene = project->CreateSubContainer();
    scene->Bind<IClockLike>().To<Both>();
    scene->Bind<IClockLike>().FromInstance(std::make_shared<FixedClock>());
    auto all = scene->ResolveAll<IClockLike>();
    // Scene bindings come first, in binding order, then the project's: Both (7), the given
    // FixedClock (42), the project's FixedClock (42).
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Now(), 7);
    // The clash is the two bindings inside the scene. One binding per level is no conflict, as the
    // previous test shows: the nearest one wins.
    EXPECT_THROW(scene->Resolve<IClockLike>(), ResolutionError);
}

namespace {

struct Counter : ITickable, IInitializable {
    void Tick() override { ++ticks; }
    void Initialize() override { ++initialized; }
    int ticks = 0;
    int initialized = 0;
};

// Covers three parameter forms: a required service, an optional one and the injecting container.
// The stored container pointer is an owning one; a single that kept such a pointer to its own
// container would form a cycle and stop both from being released.
struct Target {
    void InjectDependencies(std::shared_ptr<IClockLike> c, Optional<ILogLike> l,
                            std::shared_ptr<Container> self) {
        clock = std::move(c);
        log = l.Ptr();
        container = std::move(self);
    }
    std::shared_ptr<IClockLike> clock;
    std::shared_ptr<ILogLike> log;
    std::shared_ptr<Container> container;
};

// Uses the fallback name Inject and a const reference parameter, which is decayed to a plain
// shared_ptr before it is resolved.
struct OtherTarget {
    void Inject(const std::shared_ptr<IClockLike>& c) { clock = c; }
    std::shared_ptr<IClockLike> clock;
};

struct Ping {
    int value = 0;
};
struct Undeclared {};

} // namespace

TEST_F(ContainerTest, TickablesAndInitializablesRunFromStart) {
    auto c = Container::Create();
    // Three contracts share one provider, so the object must be collected and initialized once,
    // not once per contract. The binding is left lazy, yet Start must still build it to tick it.
    c->Bind<ITickable, IInitializable, Counter>().To<Counter>();
    c->Start();
    auto counter = c->Resolve<Counter>();
    EXPECT_EQ(counter->initialized, 1);
    EXPECT_EQ(c->TickableCount(), 1u);
    c->Tick();
    c->Tick();
    EXPECT_EQ(counter->ticks, 2);
    // A second Start is a misuse rather than a failed lookup, hence logic_error and not
    // ResolutionError, which is a runtime_error.
    EXPECT_THROW(c->Start(), std::logic_error);
}

TEST_F(ContainerTest, InjectReadsParameterTypesOffTheMethod) {
    auto c = Container::Create();
    c->Bind<IClockLike>().To<FixedClock>();
    Target t;
    c->Inject(t);
    EXPECT_EQ(t.clock->Now(), 42);
    EXPECT_EQ(t.log, nullptr);
    EXPECT_EQ(t.container, c);

    OtherTarget o;
    c->Inject(o);
    EXPECT_EQ(o.clock, t.clock);
    static_assert(Container::NeedsInjection<Target>() && !Container::NeedsInjection<FixedClock>());
}

TEST_F(ContainerTest, SignalsDeclaredInTheParentReachChildren) {
    auto project = Container::Create();
    project->DeclareSignal<Ping>();
    auto scene = project->CreateSubContainer();
    std::vector<int> seen;
    auto s1 = scene->Signals().Subscribe<Ping>([&seen](const Ping& p) { seen.push_back(p.value); });
    auto s2 = project->Signals().Subscribe<Ping>([&seen] { seen.push_back(-1); });
    scene->Signals().Fire(Ping{5});
    s1.Reset();
    project->Signals().Fire(Ping{6});
    // Firing 5 in the scene reaches both handlers, giving 5 and -1. After s1 is reset, firing 6 in
    // the project reaches only s2, adding another -1.
    EXPECT_EQ(seen, (std::vector<int>{5, -1, -1}));

    EXPECT_THROW(scene->Signals().Fire(Undeclared{}), SignalError);
    EXPECT_FALSE(scene->Signals().TryFire(Undeclared{}));
    // No binding is involved: the result points at the bus but shares ownership of the scene
    // container, so holding it keeps the scene alive.
    auto bus = scene->Resolve<SignalBus>();
    EXPECT_EQ(bus.get(), &scene->Signals());
}

TEST_F(ContainerTest, DestroyingTheContainerReleasesSinglesAndARebuildMakesNewOnes) {
    std::weak_ptr<IClockLike> first;
    auto install = [](Container& c) { c.Bind<IClockLike>().To<FixedClock>().NonLazy(); };
    {
        auto c = Container::Create();
        install(*c);
        c->Start();
        // The weak pointer adds no owner, and the temporary from Resolve ends with this statement,
        // so the container's destruction alone decides whether it expires.
        first = c->Resolve<IClockLike>();
    }
    EXPECT_TRUE(first.expired());
    auto again = Container::Create();
    install(*again);
    again->Start();
    // One clock per container, both built by Start; the Resolve above reused the first.
    EXPECT_EQ(constructed, 2);
}
