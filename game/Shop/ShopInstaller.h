#pragma once
// ShopInstaller: binds the Vor Adivi factories the classic start-up takes, in the project-wide context:
//   DI::Factory<IDogTreat>            the balance, over the game state and the experiment groups
//   DogTreatRewardControllerFactory   the growth reward, with the game manager and the audio helper
//   Shop::IPurchaseService            the pot screen's real-money purchases (AndroidIAP over the
//                                     device's purchase store); AndroidIAP's statics are cleared when
//                                     the context goes (a full restart)
// The game manager makes one of each factory (the balance in step 9 of the classic load order).

#include "platform/DI/Interfaces.h"

class ShopInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};
