#pragma once
// The game's moment cards, each filled from its own wire record and giving a new one back. A record
// of the other kind is a std::bad_cast.
//   MomentFields        the four members every card has, copied from and to a wire record
//   MomentCard          those members behind the Woodlands::IMoment getters
//   PlayerMoment        another player's moment: pathword, image id, body text, author
//   SpecialGuestMoment  (SpecialGuestMoment.h) a special guest's, with a link and perhaps rewards

#include "game/Network/Moments/IMoment.h"

#include <cstdint>
#include <string>

namespace Orvane::Tessary::Woodlands::Moments {

// The four members every moment card has.
class MomentFields {
public:
    std::string Pathword;
    int32_t ImageId = 0;
    std::string BodyText;
    std::string Author;

    void CopyFrom(const Model::Shared::Moments::IMoment& shared);
    void CopyTo(Model::Shared::Moments::IMoment& shared) const;
};

// A card's four members behind the moment interface.
class MomentCard : public IMoment {
public:
    MomentFields Fields;

    const std::string& Pathword() const override { return Fields.Pathword; }
    int32_t ImageId() const override { return Fields.ImageId; }
    const std::string& BodyText() const override { return Fields.BodyText; }
    const std::string& Author() const override { return Fields.Author; }
};

class PlayerMoment final : public MomentCard {
public:
    void PopulateFrom(const Model::Shared::Moments::IMoment& shared) override;
    std::shared_ptr<Model::Shared::Moments::IMoment> ToShared() const override;
};

} // namespace Orvane::Tessary::Woodlands::Moments
