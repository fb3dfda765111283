/*
 * Resolves contracts to shared instances across a chain of containers, and drives their start-up
 * and ticking. ResolveErased finds a binding in the nearest container that has one, and Produce
 * then builds or reuses the instance in that owning container. Start builds the eager bindings,
 * gathers the tickables and runs the initialisers; Tick then drives what Start gathered. One build
 * stack shared by all containers serves cycle detection and error texts, so resolving belongs on
 * one thread.
 */
#include "platform/DI/Container.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

namespace Platform::DI {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The buffer returned comes from malloc and must be released with free, which also accepts the
    // null of a failed call. In that case the raw type name is used.
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : type.name();
    std::free(text);
    return out;
}

namespace {

// The providers being built right now, across every container (main thread only).
std::vector<const Detail::Provider*>& BuildStack() {
    static std::vector<const Detail::Provider*> stack;
    return stack;
}

// Pops in the destructor, so a build that throws does not leave its provider on the stack, where
// the next attempt would look like a cycle.
struct BuildFrame {
    explicit BuildFrame(const Detail::Provider* p) { BuildStack().push_back(p); }
    ~BuildFrame() { BuildStack().pop_back(); }
    BuildFrame(const BuildFrame&) = delete;
    BuildFrame& operator=(const BuildFrame&) = delete;
};

} // namespace

std::shared_ptr<Container> Container::Create(std::shared_ptr<Container> parent) {
    return std::shared_ptr<Container>(new Container(std::move(parent)));
}

Container::Container(std::shared_ptr<Container> parent) : parent_(std::move(parent)) {}

Container::~Container() {
    // The other holders of instances are emptied first, so that created_ decides the order. It is
    // popped from the back: dependencies finish building before the objects that need them, so
    // dependents are released first. An object still held elsewhere lives on.
    tickables_.clear();
    bindings_.clear();
    order_.clear();
    sharedSingles_.clear();
    while (!created_.empty())
        created_.pop_back();
}

std::shared_ptr<Container> Container::CreateSubContainer() {
    // shared_from_this needs a container already owned by a shared_ptr, which Create ensures. The
    // child then keeps its parent alive.
    return Create(shared_from_this());
}

SignalBus& Container::Signals() {
    if (!signals_) {
        std::shared_ptr<SignalBus> parentBus;
        if (parent_) {
            // Called for its effect: it creates the parent's bus, and so the whole chain above,
            // before the pointer is read.
            parent_->Signals();
            parentBus = parent_->signals_;
        }
        signals_ = std::make_shared<SignalBus>(std::move(parentBus));
    }
    return *signals_;
}

void Container::AddBinding(Detail::Binding binding) {
    // Stored twice: by contract for lookups, and in order of addition for Start.
    bindings_[binding.contract].push_back(binding);
    order_.push_back(std::move(binding));
}

const std::vector<Detail::Binding>* Container::FindLocal(std::type_index contract) const {
    auto it = bindings_.find(contract);
    return it == bindings_.end() || it->second.empty() ? nullptr : &it->second;
}

std::pair<Container*, const Detail::Binding*> Container::FindBinding(std::type_index contract,
                                                                     const std::string& name) {
    for (Container* c = this; c; c = c->parent_.get())
        if (auto* list = c->FindLocal(contract)) {
            // The nearest container with the contract decides. Two bindings there are an error
            // even if a parent has exactly one.
            if (list->size() > 1)
                throw ResolutionError("Cannot resolve " + name + ": it has " + std::to_string(list->size()) +
                                      " bindings in one container");
            return {c, &list->front()};
        }
    return {nullptr, nullptr};
}

std::shared_ptr<void> Container::Produce(Container& owner, const Detail::Binding& binding) {
    auto& p = *binding.provider;
    if (p.single && p.instance)
        return binding.upcast(p.instance);
    if (p.single && p.sharesByType) {
        // Another binding of the same concrete type in this container may have built it already.
        auto it = owner.sharedSingles_.find(p.concrete);
        if (it != owner.sharedSingles_.end()) {
            p.instance = it->second;
            return binding.upcast(p.instance);
        }
    }
    auto& stack = BuildStack();
    // Meeting the same provider again means it needs itself. The text starts at its first entry,
    // so if X needs A, A needs B and B needs A, it reads "A -> B -> A" without X.
    if (std::find(stack.begin(), stack.end(), &p) != stack.end()) {
        std::string chain;
        auto first = std::find(stack.begin(), stack.end(), &p);
        for (auto it = first; it != stack.end(); ++it)
            chain += (*it)->concreteName + " -> ";
        chain += p.concreteName;
        throw CycleError("Dependency cycle: " + chain);
    }
    std::shared_ptr<void> made;
    {
        BuildFrame frame(&p);
        // The provider gets the owning container, not the one that asked, so lookups through it
        // cannot see a child's bindings.
        made = p.make(owner);
    }
    if (!made)
        throw ResolutionError("The binding of " + p.concreteName + " produced nothing");
    if (p.single) {
        p.instance = made;
        if (p.sharesByType)
            owner.sharedSingles_.emplace(p.concrete, made);
        // Recorded only after make returns, so singles built on the way are already in the list;
        // the destructor relies on this order.
        owner.created_.push_back(made);
    }
    return binding.upcast(made);
}

std::shared_ptr<void> Container::ResolveErased(std::type_index contract, const std::string& name,
                                               bool optional) {
    auto [owner, binding] = FindBinding(contract, name);
    if (!binding) {
        // Optional excuses only a missing binding; ambiguous bindings, cycles and failed builds
        // still throw.
        if (optional)
            return nullptr;
        std::string text = "Cannot resolve " + name + ": nothing is bound to it";
        auto& stack = BuildStack();
        if (!stack.empty())
            text += " (needed by " + stack.back()->concreteName + ")";
        throw ResolutionError(text);
    }
    auto copy = *binding; // producing may add bindings and move the vector
    return Produce(*owner, copy);
}

void Container::Start() {
    if (started_)
        throw std::logic_error("DI container started twice");
    // Set before any building, so a Start that throws cannot be repeated.
    started_ = true;
    // Works on a copy because producing may add bindings; those added meanwhile are not visited by
    // this Start.
    auto bindings = order_;
    for (auto& b : bindings)
        if (b.provider->nonLazy)
            Produce(*this, b);
    std::vector<std::shared_ptr<IInitializable>> initializables;
    for (auto& b : bindings) {
        if (b.contract == typeid(ITickable))
            tickables_.push_back(std::static_pointer_cast<ITickable>(Produce(*this, b)));
        else if (b.contract == typeid(IInitializable))
            initializables.push_back(std::static_pointer_cast<IInitializable>(Produce(*this, b)));
    }
    // Runs only once everything above is built, in the order the bindings were added.
    for (auto& i : initializables)
        i->Initialize();
}

void Container::Tick() {
    std::exception_ptr first;
    // The copy keeps the loop valid if a tick changes the list. One that throws does not stop the
    // others: the first exception is rethrown at the end and later ones are discarded.
    auto list = tickables_;
    for (auto& t : list) {
        try {
            t->Tick();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace Platform::DI
