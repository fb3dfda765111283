// tessary: the game. Without a window front end it runs headless (see --help).

#include "game/Bootstrap/StartUp.h"
#ifdef TESSARY_DEV_TOOLS
#include "dev/WidgetGallery.h"
#endif

#include <iostream>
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
    options.recordAnalytics = true;
#ifdef TESSARY_DEV_TOOLS
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterWidgetGallery(app.Scenes());
    };
#endif
    return Orvane::Tessary::Bootstrap::RunHeadless(options, std::cout, std::cerr);
}
