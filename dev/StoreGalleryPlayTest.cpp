/*
 * Runs the store gallery headless under a play script and then counts what the save holds. The
 * script does the buying, cancelling and gift-taking, while the test checks the result code, the
 * last line of output and the pictures. The stored item counts come last, since they are read from
 * the data folder that the run has written.
 */
#include "dev/StoreGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Item/ItemTestSupport.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// The shipped script: a decoration bought through Shop::Manager is granted once and shown, a cancelled
// purchase grants nothing and shows the purchase-failed error screen, the gift button shows its pack.
TEST(StoreGalleryPlay, ABoughtEntryIsGrantedOnceAndACancelledOneNotAtAll) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-store-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would bring its old save along, and its
    // items would falsify the counts below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "store-gallery.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    Platform::Files::WriteAllText(dir / "store-gallery.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "store-gallery.play";
    options.acceptPrivacy = true;
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterStoreGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"store.png", "store-bought.png", "store-cancelled.png", "store-gift.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    // StoredCopies takes no folder, so the static provider has to name the run's data folder while
    // the counts are read. It is cleared after the last count so that later tests do not land
    // there.
    SaveAndLoadData::SetDataFolderProvider([data = dir / "data"] { return data; });
    using Orvane::Tessary::Item::Testing::StoredCopies;
    // An exact count catches both failures: 0 means that the purchase was not granted, 2 that it
    // was granted twice.
    EXPECT_EQ(StoredCopies(Orvane::Tessary::Dev::StoreGallery::DecorationItem), 1)
        << "bought once, granted once";
    EXPECT_EQ(StoredCopies(1), 0) << "the cancelled pack's lamp";
    EXPECT_EQ(StoredCopies(236), 1) << "the gift's candle";
    SaveAndLoadData::SetDataFolderProvider(nullptr);
    // Setting the variable to anything, even an empty value, keeps the folder and its pictures for
    // inspection.
    if (!std::getenv("TESSARY_KEEP_TEST_FOLDER"))
        std::filesystem::remove_all(dir);
}

} // namespace
