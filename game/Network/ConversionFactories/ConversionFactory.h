#pragma once
// Conversion between the shared wire records and the game's own objects.
//
//   IConvertible<TShared>             a game object that fills itself from a wire record and back
//   ConversionFactory<TShared, TClient>  picks the game type for a record's exact type and makes it
//                                     through the container, so its dependencies are injected
//   RewardConversionFactory<Types>    wire rewards to the game's rewards
//   MomentConversionFactory<Types>    wire moments to the game's moments
// The two concrete factories take the game's type set as a parameter (`Types::IReward`,
// `Types::PotsReward`, ...), which the reward and woodlands code provide.

#include "game/Model/Shared/Moments/Moments.h"
#include "game/Model/Shared/Rewards/Rewards.h"
#include "platform/DI/Container.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

namespace Orvane::Tessary::Network::ConversionFactories {

template <typename TShared>
class IConvertible {
public:
    virtual ~IConvertible() = default;
    virtual void PopulateFrom(const TShared& shared) = 0;
    virtual std::shared_ptr<TShared> ToShared() const = 0;
};

template <typename TShared, typename TClient>
class ConversionFactory {
public:
    using Dependencies = Platform::DI::Deps<Platform::DI::Container>;
    using Maker = std::function<std::shared_ptr<TClient>(Platform::DI::Container&)>;

    explicit ConversionFactory(std::shared_ptr<Platform::DI::Container> container) : container_(container) {}
    virtual ~ConversionFactory() = default;

    // The game object for `shared`. A record type without a mapping is a lookup failure
    // (std::out_of_range); a game type that cannot take the record is a cast failure (std::bad_cast).
    std::shared_ptr<TClient> Convert(const TShared& shared) const {
        const auto& mapping = SharedToClientTypeMapping();
        auto it = mapping.find(std::type_index(typeid(shared)));
        if (it == mapping.end())
            throw std::out_of_range(std::string("No game type is mapped for the shared record ") +
                                    typeid(shared).name());
        auto container = container_.lock();
        if (!container)
            throw std::logic_error("ConversionFactory used after its container was destroyed");
        auto made = it->second(*container);
        auto* convertible = dynamic_cast<IConvertible<TShared>*>(made.get());
        if (!convertible)
            throw std::bad_cast();
        convertible->PopulateFrom(shared);
        return made;
    }

    std::shared_ptr<TShared> Convert(const TClient& client) const {
        return dynamic_cast<const IConvertible<TShared>&>(client).ToShared();
    }

protected:
    virtual const std::map<std::type_index, Maker>& SharedToClientTypeMapping() const = 0;

    template <typename TGame>
    static Maker Make() {
        return [](Platform::DI::Container& c) -> std::shared_ptr<TClient> { return c.Instantiate<TGame>(); };
    }

private:
    // Weak: the factory is itself a single of that container.
    std::weak_ptr<Platform::DI::Container> container_;
};

template <typename Types>
class RewardConversionFactory final
    : public ConversionFactory<Model::Shared::Rewards::IReward, typename Types::IReward> {
    using BaseType = ConversionFactory<Model::Shared::Rewards::IReward, typename Types::IReward>;

public:
    using BaseType::BaseType;
    using typename BaseType::Maker;

protected:
    const std::map<std::type_index, Maker>& SharedToClientTypeMapping() const override {
        namespace R = Model::Shared::Rewards;
        static const std::map<std::type_index, Maker> mapping = {
            {typeid(R::DecorationBuildingReward),
             BaseType::template Make<typename Types::DecorationBuildingReward>()},
            {typeid(R::DecorationRoomReward),
             BaseType::template Make<typename Types::DecorationRoomReward>()},
            {typeid(R::ItemPackReward), BaseType::template Make<typename Types::ItemPackReward>()},
            {typeid(R::ItemsReward), BaseType::template Make<typename Types::ItemsReward>()},
            {typeid(R::PotsReward), BaseType::template Make<typename Types::PotsReward>()},
            {typeid(R::StorylineEntitlement),
             BaseType::template Make<typename Types::StorylineEntitlement>()},
            {typeid(R::WoodlandsExplorationReward),
             BaseType::template Make<typename Types::WoodlandsExplorationReward>()},
        };
        return mapping;
    }
};

template <typename Types>
class MomentConversionFactory final
    : public ConversionFactory<Model::Shared::Moments::IMoment, typename Types::IMoment> {
    using BaseType = ConversionFactory<Model::Shared::Moments::IMoment, typename Types::IMoment>;

public:
    using BaseType::BaseType;
    using typename BaseType::Maker;

protected:
    const std::map<std::type_index, Maker>& SharedToClientTypeMapping() const override {
        namespace M = Model::Shared::Moments;
        static const std::map<std::type_index, Maker> mapping = {
            {typeid(M::PlayerMoment), BaseType::template Make<typename Types::PlayerMoment>()},
            {typeid(M::SpecialGuestMoment), BaseType::template Make<typename Types::SpecialGuestMoment>()},
        };
        return mapping;
    }
};

} // namespace Orvane::Tessary::Network::ConversionFactories
