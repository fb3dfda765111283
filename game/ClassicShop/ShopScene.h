#pragma once
// The classic shop scene "Shop": the Vor Adivi balance and the back button at the top, the featured
// pot with its comment bubble, name, artist, end-of-offer line and its two price buttons (Vor Adivis,
// real money), the three real-money pot offers (one, three, five pots) and the button that shows every
// pot. LoadShopScene and AndroidIAP run it from one object. Texts from the string table "Shop".
// Registering it also gives the template "PurchasePotSelection" (LoadPurchasePotSelection).

namespace Platform::Engine {
class Application;
class Template;
} // namespace Platform::Engine

void RegisterShopScene(Platform::Engine::Application& app);
// The pot choice after a pot purchase (and, in show-only mode, the shop's list of every pot).
const Platform::Engine::Template& PurchasePotSelectionTemplate();
