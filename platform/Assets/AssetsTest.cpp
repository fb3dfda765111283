#include "platform/Assets/Loader.h"

#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include <unistd.h>

#include <algorithm>

using namespace Platform::Assets;
using Platform::Async::Scheduler;

namespace {

// A catalogue over a temporary assets folder with one text, one sprite, and a key with spaces.
class AssetsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder, not a folder in a folder.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-assets-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
        Platform::Files::WriteAllText(folder_ / "data/categories.txt", "Joy|Calm");
        Platform::Files::WriteAllText(folder_ / "data/morning 1.txt", "Good morning");
        Platform::Files::WriteAllText(folder_ / "data/pot.png", "not really a png");
        catalogue_ = Catalogue(
            folder_,
            {
                {"Data/EmotionalNoting/EmotionalCategories", "data/categories.txt", AssetKind::Text},
                {"Data/Morning Sample Gratitude messages1.txt", "data/morning 1.txt", AssetKind::Text},
                {"Sprites/pot_happy", "data/pot.png", AssetKind::Sprite},
                {"Data/Missing", "data/missing.txt", AssetKind::Text},
            });
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Frame() { scheduler_.Tick(1.0 / 60, 1.0 / 60); }

    static std::string ErrorOf(const Handle& handle) {
        try {
            std::rethrow_exception(handle.Error());
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    std::filesystem::path folder_;
    Scheduler scheduler_{1};
    Catalogue catalogue_;
};

} // namespace

TEST_F(AssetsFolder, KeysAreLookedUpExactlyAsWrittenAndNeverAsPaths) {
    EXPECT_NE(catalogue_.Find("Data/Morning Sample Gratitude messages1.txt"), nullptr);
    EXPECT_NE(catalogue_.Find("Data/EmotionalNoting/EmotionalCategories"), nullptr);
    // A path that happens to name a file, a near miss, and a key with another case are all unknown.
    for (const char* key : {"data/categories.txt", "Data/EmotionalNoting/EmotionalCategories.txt",
                            "data/emotionalnoting/emotionalcategories", "../../etc/passwd", ""})
        EXPECT_EQ(catalogue_.Find(key), nullptr) << key;
}

struct BadCatalogue {
    const char* name;
    const char* json;
};

// A failing row prints its name.
void PrintTo(const BadCatalogue& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueRejects : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(CatalogueRejects, AFileThatCannotBeUsed) {
    EXPECT_THROW(Catalogue::FromJson("/assets", nlohmann::json::parse(GetParam().json)), CatalogueError);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueRejects,
    ::testing::Values(
        BadCatalogue{"ParentFolder", R"({"Assets":[{"Key":"A","File":"../secret.txt","Kind":"Text"}]})"},
        BadCatalogue{"ParentInside", R"({"Assets":[{"Key":"A","File":"data/../../x","Kind":"Text"}]})"},
        BadCatalogue{"AbsolutePath", R"({"Assets":[{"Key":"A","File":"/etc/passwd","Kind":"Text"}]})"},
        BadCatalogue{"EmptyFile", R"({"Assets":[{"Key":"A","File":"","Kind":"Text"}]})"},
        BadCatalogue{"EmptyKey", R"({"Assets":[{"Key":"","File":"a.txt","Kind":"Text"}]})"},
        BadCatalogue{"DuplicateKey", R"({"Assets":[{"Key":"A","File":"a.txt","Kind":"Text"},
                                                  {"Key":"A","File":"b.txt","Kind":"Text"}]})"},
        BadCatalogue{"UnknownKind", R"({"Assets":[{"Key":"A","File":"a.txt","Kind":"Movie"}]})"},
        BadCatalogue{"KeyNotText", R"({"Assets":[{"Key":7,"File":"a.txt","Kind":"Text"}]})"},
        BadCatalogue{"NoList", R"({"Entries":[]})"}, BadCatalogue{"NotAnObject", R"([1,2])"}),
    [](const ::testing::TestParamInfo<BadCatalogue>& info) { return std::string(info.param.name); });

TEST(Catalogue, ASpriteOrAClipMayHaveNoFileButOtherKindsMust) {
    Catalogue c = Catalogue::FromJson(
        "/assets",
        nlohmann::json::parse(R"({"Assets":[{"Key":"Pots/Clay","Kind":"Sprite","Width":64,"Height":64},
                                                       {"Key":"Audio/Dialogue/Rain","Kind":"AudioClip"}]})"));
    ASSERT_NE(c.Find("Pots/Clay"), nullptr);
    EXPECT_TRUE(c.Find("Pots/Clay")->File.empty());
    ASSERT_NE(c.Find("Audio/Dialogue/Rain"), nullptr);
    EXPECT_TRUE(c.Find("Audio/Dialogue/Rain")->File.empty());
    EXPECT_THROW(Catalogue::FromJson("/assets",
                                     nlohmann::json::parse(R"({"Assets":[{"Key":"A","Kind":"Skeleton"}]})")),
                 CatalogueError);
    EXPECT_THROW(
        Catalogue::FromJson("/assets", nlohmann::json::parse(R"({"Assets":[{"Key":"A","Kind":"Text"}]})")),
        CatalogueError);
}

TEST(ShippedCatalogue, ReadsAndNamesOnlyFilesThatExist) {
    Catalogue shipped = Catalogue::Load(Catalogue::DefaultFolder());
    auto json = nlohmann::json::parse(
        *Platform::Files::ReadAllText(Catalogue::DefaultFolder() / Catalogue::FileName));
    for (const auto& item : json["Assets"]) {
        const auto* entry = shipped.Find(item["Key"].get<std::string>());
        ASSERT_NE(entry, nullptr);
        if (entry->File.empty()) {
            EXPECT_TRUE(MayLeaveFileOut(entry->Kind) || entry->Kind == AssetKind::Template)
                << entry->Key << ": only a sprite or a clip goes without a file, and a template is built";
            continue;
        }
        EXPECT_TRUE(Platform::Files::Exists(shipped.PathOf(*entry))) << entry->Key;
    }
}

// A sprite drawn from its catalogue size, or a clip played for its listed length, has no file to
// read; its load succeeds all the same.
TEST_F(AssetsFolder, ASpriteOrAClipWithoutAFileLoadsWithNoBytes) {
    Catalogue sized(folder_, {{"Sprites/SeedPacks/Fern", "", AssetKind::Sprite},
                              {"Audio/Dialogue/Rain", "", AssetKind::AudioClip}});
    Loader loader(sized, nullptr, &scheduler_);
    for (auto [key, kind] : {std::pair{"Sprites/SeedPacks/Fern", AssetKind::Sprite},
                             std::pair{"Audio/Dialogue/Rain", AssetKind::AudioClip}}) {
        Handle handle = loader.LoadAssetAsync(key, kind);
        Frame();
        ASSERT_EQ(handle.GetStatus(), Handle::Status::Succeeded) << key;
        EXPECT_TRUE(handle.Result()->Bytes.empty()) << key;
        handle.Release();
    }
}

// A template entry names a builder of the application's templates; a load gives that name a frame later.
TEST_F(AssetsFolder, ATemplateLoadsItsBuildersNameAndFailsForAnUnlistedKeyOrBuilder) {
    Catalogue templates = Catalogue::FromJson(folder_, nlohmann::json::parse(R"({"Assets":[
            {"Key":"Prefabs/Rooms/Wall","Kind":"Template","Template":"Room.Wall"},
            {"Key":"Prefabs/Rooms/Gone","Kind":"Template","Template":"Room.Gone"}]})"));
    EXPECT_EQ(templates.Find("Prefabs/Rooms/Wall")->Type, "Room.Wall");
    Loader loader(templates, nullptr, &scheduler_);
    loader.SetTemplateCheck([](const std::string& builder) { return builder == "Room.Wall"; });
    Handle wall = loader.LoadAssetAsync("Prefabs/Rooms/Wall", AssetKind::Template);
    Handle gone = loader.LoadAssetAsync("Prefabs/Rooms/Gone", AssetKind::Template);
    Handle unlisted = loader.LoadAssetAsync("Prefabs/Rooms/Door", AssetKind::Template);
    EXPECT_EQ(wall.GetStatus(), Handle::Status::Loading) << "never inside the call";
    Frame();
    ASSERT_EQ(wall.GetStatus(), Handle::Status::Succeeded);
    EXPECT_EQ(wall.Result()->Text(), "Room.Wall");
    EXPECT_EQ(wall.Result()->Kind, AssetKind::Template);
    ASSERT_EQ(gone.GetStatus(), Handle::Status::Failed);
    EXPECT_NE(ErrorOf(gone).find("Room.Gone"), std::string::npos) << ErrorOf(gone);
    ASSERT_EQ(unlisted.GetStatus(), Handle::Status::Failed);
    EXPECT_NE(ErrorOf(unlisted).find("Prefabs/Rooms/Door"), std::string::npos);
    for (Handle* h : {&wall, &gone, &unlisted})
        h->Release();
    EXPECT_THROW(Catalogue::FromJson("/assets",
                                     nlohmann::json::parse(R"({"Assets":[{"Key":"T","Kind":"Template"}]})")),
                 CatalogueError)
        << "a template must name its builder";
}

TEST_F(AssetsFolder, ALoadCompletesOnALaterFrameWithTheFileBytes) {
    Loader loader(catalogue_, nullptr, &scheduler_);
    Handle handle = loader.LoadAssetAsync("Data/Morning Sample Gratitude messages1.txt", AssetKind::Text);
    EXPECT_EQ(handle.GetStatus(), Handle::Status::Loading) << "never inside the call, even from a file";
    auto task = handle.Task();
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult()->Text(), "Good morning");
    EXPECT_EQ(handle.Result()->Kind, AssetKind::Text);
    handle.Release();
}

TEST_F(AssetsFolder, AHandleEqualsItselfAndNoOtherLoadOfTheSameKey) {
    Loader loader(catalogue_, nullptr, &scheduler_);
    Handle a = loader.LoadAssetAsync("Sprites/pot_happy");
    Handle copy = a;
    Handle b = loader.LoadAssetAsync("Sprites/pot_happy");
    EXPECT_EQ(a, copy);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == Handle());
    a.Release();
    b.Release();
}

struct FailingLoad {
    const char* name;
    const char* key;
    AssetKind expected;
    const char* inError;
};

// A failing row prints its name.
void PrintTo(const FailingLoad& c, std::ostream* os) {
    *os << c.name;
}

class LoadFails : public AssetsFolder, public ::testing::WithParamInterface<FailingLoad> {};

TEST_P(LoadFails, OnALaterFrameWithAnErrorThatNamesTheKey) {
    Loader loader(catalogue_, nullptr, &scheduler_);
    Handle handle = loader.LoadAssetAsync(GetParam().key, GetParam().expected);
    auto task = handle.Task();
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_TRUE(task.Exception());
    EXPECT_EQ(handle.GetStatus(), Handle::Status::Failed);
    const std::string message = ErrorOf(handle);
    EXPECT_NE(message.find(GetParam().key), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().inError), std::string::npos) << message;
    handle.Release();
    EXPECT_EQ(loader.ReleaseCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Loader, LoadFails,
    ::testing::Values(FailingLoad{"UnknownKey", "Data/EmotionalNoting/EmotionalWordDetail", AssetKind::Text,
                                  "catalogue"},
                      FailingLoad{"PathAsKey", "../../etc/passwd", AssetKind::Any, "catalogue"},
                      FailingLoad{"OtherKind", "Sprites/pot_happy", AssetKind::Text, "Sprite"},
                      FailingLoad{"MissingFile", "Data/Missing", AssetKind::Text, "could not be read"}),
    [](const ::testing::TestParamInfo<FailingLoad>& info) { return std::string(info.param.name); });

TEST_F(AssetsFolder, AReferenceLoadsItsKeyWithItsKind) {
    Loader loader(catalogue_, nullptr, &scheduler_);
    Handle good = loader.LoadAssetAsync(AssetReference{"Sprites/pot_happy", AssetKind::Sprite});
    Handle wrong = loader.LoadAssetAsync(AssetReference{"Sprites/pot_happy", AssetKind::AudioClip});
    Frame();
    EXPECT_EQ(good.GetStatus(), Handle::Status::Succeeded);
    EXPECT_EQ(good.Result()->Bytes, "not really a png");
    EXPECT_EQ(wrong.GetStatus(), Handle::Status::Failed);
    good.Release();
    wrong.Release();
}

TEST_F(AssetsFolder, AHeldLoadWaitsUntilTheTestFinishesOrFailsIt) {
    auto held = std::make_shared<HeldProvider>();
    Loader loader(catalogue_, held, &scheduler_);
    Handle first = loader.LoadAssetAsync("Data/EmotionalNoting/EmotionalCategories");
    Handle second = loader.LoadAssetAsync("Data/Morning Sample Gratitude messages1.txt");
    int completions = 0;
    first.OnCompleted([&completions] { ++completions; });
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(held->Waiting(), (std::vector<std::string>{"Data/EmotionalNoting/EmotionalCategories",
                                                         "Data/Morning Sample Gratitude messages1.txt"}));

    EXPECT_TRUE(held->Finish("Data/EmotionalNoting/EmotionalCategories", "held bytes"));
    EXPECT_TRUE(held->Fail("Data/Morning Sample Gratitude messages1.txt", "the test said no"));
    EXPECT_FALSE(held->Finish("Data/EmotionalNoting/EmotionalCategories", "again"))
        << "nothing waits any more";
    EXPECT_FALSE(first.IsDone()) << "finishing is still seen on the next frame";
    Frame();
    EXPECT_EQ(first.Result()->Text(), "held bytes");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ErrorOf(second), "the test said no");
    first.Release();
    second.Release();
}

TEST_F(AssetsFolder, TheLoaderCountsEachLoadAndEachReleaseOnce) {
    Loader loader(catalogue_, nullptr, &scheduler_);
    Handle a = loader.LoadAssetAsync("Sprites/pot_happy");
    Handle b = loader.LoadAssetAsync("Nope");
    EXPECT_EQ(loader.LoadCount(), 2u);
    EXPECT_EQ(loader.UnreleasedKeys(), (std::vector<std::string>{"Sprites/pot_happy", "Nope"}));
    a.Release();
    Handle copyOfA = a;
    copyOfA.Release();
    a.Release();
    EXPECT_EQ(loader.ReleaseCount(), 1u) << "a load is released once, whichever copy releases it";
    Handle().Release();
    EXPECT_EQ(loader.ReleaseCount(), 1u);
    Frame();
    b.Release();
    EXPECT_EQ(loader.ReleaseCount(), 2u);
    EXPECT_TRUE(loader.UnreleasedKeys().empty());
}
