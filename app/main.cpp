// tessary: the game. It opens a window when a display exists (or with --window) and runs headless
// otherwise (see --help).

#include "app/WindowFrontEnd.h"
#include "game/Bootstrap/StartUp.h"
#include "platform/Backend/Http/HttpClient.h"
#include "platform/Window/Window.h"

#ifdef TESSARY_DEV_TOOLS
#include "dev/DevScenes.h"
#include "platform/Engine/Application.h"
#endif

#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using Orvane::Tessary::Bootstrap::CommandLine;
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl = CommandLine::Parse(args);
    if (!cl.error.empty()) {
        std::cerr << "tessary: " << cl.error << "\n" << CommandLine::Usage();
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    Orvane::Tessary::Bootstrap::HeadlessOptions options;
    if (cl.dataDir)
        options.dataDir = *cl.dataDir;
    options.frames = cl.frames;
    options.scene = cl.scene;
    options.screenshot = cl.screenshot;
    options.dumpScreen = cl.dumpScreen;
    options.checkScreen = cl.checkScreen;
    options.recordAnalytics = true;
    options.screen = cl.screen;
    options.play = cl.play;
    options.acceptPrivacy = cl.acceptPrivacy;
    options.titleFile = cl.titleFile;
    options.now = cl.now;
    options.backend = cl.backend;
    options.titleId = cl.titleId;
    options.backendUrl = cl.backendUrl;
    // The online backend: the service's REST protocol over libcurl (linked by this program only).
    options.makeBackendClient = [](const Orvane::Tessary::Bootstrap::BackendChoice& choice) {
        Platform::Backend::HttpClient::Options http;
        http.TitleId = choice.titleId;
        http.BaseUrl = choice.url;
        return std::make_shared<Platform::Backend::HttpClient>(std::move(http));
    };
#ifdef TESSARY_DEV_TOOLS
    options.registerScenes = Orvane::Tessary::Dev::RegisterDevScenes;
    if (cl.purchaseOutcome)
        options.purchaseOutcome = Platform::Device::OfflinePurchaseStore::OutcomeNamed(*cl.purchaseOutcome);
#endif

    std::unique_ptr<Tessary::App::WindowFrontEnd> window;
    if (cl.WantsWindow(CommandLine::DisplayAvailable())) {
        Platform::Window::WindowOptions wo;
        if (cl.screen) {
            wo.width = cl.screen->width;
            wo.height = cl.screen->height;
        }
        try {
            window = std::make_unique<Tessary::App::WindowFrontEnd>(Platform::Window::Window::Open(wo));
        } catch (const Platform::Window::WindowError& e) {
            std::cerr << "tessary: no window (" << e.what() << "); running headless\n";
        }
    }
    int code = Orvane::Tessary::Bootstrap::Run(options, window.get(), std::cout, std::cerr);
    if (window)
        window->WriteFrameTimes(std::cout);
    return code;
}
