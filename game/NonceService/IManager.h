#pragma once
// NonceService: the once-only claim store.
//   IManager   what the reward service asks: TryClaim is true when the key was new and is now claimed,
//              false when it had been claimed before (nothing changes then)
//   ISaveData  the same operation, on the save object that keeps the claimed keys

#include "game/NonceService/Nonce.h"

namespace Orvane::Tessary::NonceService {

class IManager {
public:
    virtual ~IManager() = default;
    virtual bool TryClaim(const Nonce& nonce) = 0;
};

class ISaveData {
public:
    virtual ~ISaveData() = default;
    virtual bool TryClaim(const Nonce& nonce) = 0;
};

} // namespace Orvane::Tessary::NonceService
