#pragma once
// FacebookLogin: the social-network login provider, as the room scene reaches it: each room start
// initialises the client without callbacks (::FacebookLogin, game/Backend/SocialLogin/, bound by the
// project-wide context). Unbound, the step is skipped.

namespace Orvane::Tessary::FacebookLogin {

class IProvider {
public:
    virtual ~IProvider() = default;
    // Reports its own failures; the caller goes on regardless.
    virtual void InitialiseFacebook() = 0;
};

} // namespace Orvane::Tessary::FacebookLogin
