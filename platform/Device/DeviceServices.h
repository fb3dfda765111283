#pragma once
// DeviceServices: the device's clipboard, browser, screen-sleep setting and share sheet for one
// application, as the front end provides them: the recording stand-ins headless, SDL's in a window.
// The project-wide context binds them. The local notifications and the help desk have no device of
// their own here: the project-wide context makes the recording stand-ins when the front end leaves
// them empty (the notifications kept in the data folder), and they stay for the application's life,
// across full restarts. The sign-in clients likewise: the desktop stand-ins (SignIn/DesktopSignIn.h)
// unless the front end or a test set them.

#include "platform/Device/Clipboard.h"
#include "platform/Device/HelpDesk.h"
#include "platform/Device/LocalNotifications.h"
#include "platform/Device/PurchaseStore.h"
#include "platform/Device/ScreenSleep.h"
#include "platform/Device/ShareSheet.h"
#include "platform/Device/SignIn/SignIn.h"
#include "platform/Device/UrlOpener.h"

#include <memory>

namespace Platform::Engine {
class Application;
}

namespace Platform::Device {

struct DeviceServices {
    std::shared_ptr<IClipboard> clipboard = std::make_shared<RecordingClipboard>();
    std::shared_ptr<IUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<ILocalNotifications> localNotifications;
    std::shared_ptr<IHelpDesk> helpDesk;
    std::shared_ptr<IScreenSleep> screenSleep = std::make_shared<RecordingScreenSleep>();
    std::shared_ptr<IShareSheet> shareSheet = std::make_shared<RecordingShareSheet>();
    // The platform's purchase store; empty, the project-wide context makes the offline one (its open
    // transactions in the data folder, its deliveries into the offline title).
    std::shared_ptr<IPurchaseStore> purchaseStore;
    // The sign-in clients; none: the desktop stand-ins over the data folder's "SignIn.json".
    std::shared_ptr<SignIn::IAppleSignIn> appleSignIn;
    std::shared_ptr<SignIn::IFacebookSdk> facebook;
    std::shared_ptr<SignIn::IAppTrackingStatus> appTracking;
    std::shared_ptr<SignIn::IGooglePlayGames> googlePlayGames;

    static DeviceServices& Of(Engine::Application& app);
};

} // namespace Platform::Device
