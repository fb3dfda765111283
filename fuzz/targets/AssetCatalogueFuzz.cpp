// asset_catalogue: "catalogue.json" as the asset loader and the sprite catalogue read it. The input is
// a key, a zero byte, then the catalogue's text; the catalogue sits in a scratch assets folder that
// holds one text file ("data/a.txt") and one PNG ("a.png"), beside a file outside it. A catalogue
// either reads or is refused with its error; a key it holds loads exactly the bytes of a file inside
// the folder, and a sprite has a usable size, pivot and scale.
#include "fuzz/FuzzTarget.h"

#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"
#include "platform/Render/Image.h"
#include "platform/Render/SpriteCatalogue.h"

#include <cmath>
#include <stdexcept>

namespace {
constexpr const char* Name = "asset_catalogue";
namespace Assets = Platform::Assets;

// <scratch>/outside.txt and the assets folder <scratch>/assets.
struct Folders {
    TessaryFuzz::ScratchFolder root{Name};
    std::filesystem::path assets = root.Path() / "assets";
    std::vector<uint8_t> png;
    Folders() {
        Platform::Render::Image image(2, 3, {10, 20, 30, 255});
        png = Platform::Render::EncodePng(image);
    }
    void Reset(const std::string& catalogue) const {
        root.Reset();
        std::filesystem::create_directories(assets / "data");
        root.Write("outside.txt", "outside the assets folder");
        root.Write("assets/data/a.txt", "inside");
        root.Write("assets/a.png", png);
        root.Write("assets/catalogue.json", catalogue);
    }
};

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const auto base = std::filesystem::weakly_canonical(folder);
    const auto full = std::filesystem::weakly_canonical(file);
    auto [end, _] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return end == base.end();
}

void LoadThroughLoader(const Folders& folders, const std::string& key) {
    std::optional<Assets::Catalogue> catalogue;
    try {
        catalogue = Assets::Catalogue::Load(folders.assets);
    } catch (const Assets::CatalogueError&) {
        return;
    }
    const Assets::CatalogueEntry* entry = catalogue->Find(key);
    if (entry && !entry->File.empty()) { // a sprite may carry its size instead of a file
        TessaryFuzz::Check(Assets::IsInsideAssetsFolder(entry->File), Name,
                           "the catalogue names a file outside its folder");
        TessaryFuzz::Check(Inside(folders.assets, catalogue->PathOf(*entry)), Name,
                           "an entry's path leaves the assets folder: " + entry->File.string());
    }
    Platform::Async::Scheduler scheduler;
    Assets::Loader loader(*catalogue, nullptr, &scheduler);
    Assets::Handle handle = loader.LoadAssetAsync(key);
    for (int frame = 0; frame < 10 && !handle.IsDone(); ++frame)
        scheduler.Tick(0.016, 0.016);
    TessaryFuzz::Check(handle.IsDone(), Name, "a load did not finish");
    if (auto asset = handle.Result()) {
        TessaryFuzz::Check(entry != nullptr, Name, "a key the catalogue lacks loaded");
        // A sprite without a file is drawn from its catalogue size and loads with no bytes.
        const auto bytes =
            entry->File.empty()
                ? Platform::Files::Bytes{}
                : Platform::Files::ReadAllBytes(catalogue->PathOf(*entry)).value_or(Platform::Files::Bytes{});
        TessaryFuzz::Check(std::string(bytes.begin(), bytes.end()) == asset->Bytes, Name,
                           "a load gave other bytes than its file's");
    }
    handle.Release();
}

void ReadSprite(const Folders& folders, const std::string& key) {
    std::shared_ptr<Platform::Render::SpriteCatalogue> sprites;
    try {
        sprites = Platform::Render::SpriteCatalogue::Load(folders.assets);
    } catch (const Platform::Render::SpriteCatalogueError&) {
        return;
    }
    const Platform::Render::Sprite sprite = sprites->Get(key);
    TessaryFuzz::Check(sprite.pixelWidth > 0 && sprite.pixelHeight > 0, Name, "a sprite without a size");
    TessaryFuzz::Check(std::isfinite(sprite.pivot.x) && std::isfinite(sprite.pivot.y), Name,
                       "a sprite whose pivot is not a number");
    TessaryFuzz::Check(std::isfinite(sprite.pixelsPerUnit) && sprite.pixelsPerUnit > 0, Name,
                       "a sprite whose pixels per unit is not a positive number");
    if (sprite.pixels)
        TessaryFuzz::Check(sprite.pixels->Width() > 0 && sprite.pixels->Height() > 0, Name,
                           "a sprite's picture without pixels");
}
} // namespace

TESSARY_FUZZ_TARGET(AssetCatalogue) {
    static const Folders folders;
    TessaryFuzz::Input in(data, size);
    const std::string key = in.TakeUntil(std::string_view("\0", 1));
    folders.Reset(in.RestText());
    LoadThroughLoader(folders, key);
    ReadSprite(folders, key);
    return 0;
}
