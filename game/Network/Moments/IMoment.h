#pragma once
// Woodlands::IMoment: a moment card as the game holds it (a player's or a special guest's), made from
// its wire record by the moment conversion factory and turned back into one. It lives beside the
// moments client, which hands it out, so that the client needs nothing of the woodlands scene's code.
//   MomentConverter  the conversion factory's base, as the client takes it: the woodlands installer
//                    binds the factory with the game's moment types (Woodlands/Moments/Types.h)

#include "game/Model/Shared/Moments/Moments.h"
#include "game/Network/ConversionFactories/ConversionFactory.h"

#include <cstdint>
#include <string>

namespace Orvane::Tessary::Woodlands {

class IMoment : public Network::ConversionFactories::IConvertible<Model::Shared::Moments::IMoment> {
public:
    virtual const std::string& Pathword() const = 0;
    virtual int32_t ImageId() const = 0;
    virtual const std::string& BodyText() const = 0;
    virtual const std::string& Author() const = 0;
};

using MomentConverter =
    Network::ConversionFactories::ConversionFactory<Model::Shared::Moments::IMoment, IMoment>;

} // namespace Orvane::Tessary::Woodlands
