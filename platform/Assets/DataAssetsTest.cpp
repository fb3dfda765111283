/*
 * Runs data assets end to end over real files in a temporary folder, with a reader that counts its
 * calls, so a shared object can be told from a second read. The fixture writes the files, builds
 * the loader over them and registers the reader. Its tests then load by handle, which needs a tick
 * of the scheduler, or read at once, and compare object addresses or error texts. The last test
 * checks the catalogue's parsing alone, without the fixture.
 */
#include "platform/Assets/Loader.h"

#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

using namespace Platform::Assets;
using Platform::Async::Scheduler;

namespace {

// A number read from a data file, with the objects it names by key.
struct Counted : DataObject {
    int value = 0;
    // Pointers to the objects the loader keeps, so tests can compare them by address; a key listed
    // twice gives two equal pointers.
    std::vector<std::shared_ptr<const Counted>> parts;
};

// Data assets over a temporary folder: a leaf, a holder of the leaf, one that names itself, one whose
// content its reader refuses, and one whose type has no reader.
class DataAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs out of each other's files. A
        // parameterized test's name holds a slash, so its folder nests, which create_directories
        // allows.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-data-assets-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files under the same name.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Write("leaf.json", R"({"Value": 7})");
        Write("holder.json", R"({"Value": 1, "Parts": ["Data/Leaf", "Data/Leaf"]})");
        Write("self.json", R"({"Value": 2, "Parts": ["Data/Self"]})");
        Write("bad.json", R"({"Value": "seven"})");
        Write("text.txt", "plain");
        // The null provider makes the loader fall back to reading files, and the fixture's own
        // scheduler means no handle completes until Frame is called.
        loader_ =
            std::make_unique<Loader>(Catalogue(folder_,
                                               {
                                                   {"Data/Leaf", "leaf.json", AssetKind::Data, "Counted"},
                                                   {"Data/Holder", "holder.json", AssetKind::Data, "Counted"},
                                                   {"Data/Self", "self.json", AssetKind::Data, "Counted"},
                                                   {"Data/Bad", "bad.json", AssetKind::Data, "Counted"},
                                                   {"Data/Unread", "leaf.json", AssetKind::Data, "Nobody"},
                                                   {"Data/Text", "text.txt", AssetKind::Text},
                                               }),
                                     nullptr, &scheduler_);
        loader_->RegisterDataReader("Counted", [this](const std::string& bytes, DataReadContext& context) {
            // Counted before parsing, so a read that then fails counts too.
            ++reads_;
            auto json = nlohmann::json::parse(bytes);
            auto object = std::make_shared<Counted>();
            // For bad.json this throws, as "seven" is no number; the loader's store wraps the
            // exception in an AssetLoadError.
            object->value = json.at("Value").get<int>();
            // Without "Parts" the default is an empty array, so the leaf gets none. Each part is
            // read before this object is finished or stored, so self.json finds nothing stored
            // under its own key and recurses until the depth limit.
            for (const auto& key : json.value("Parts", nlohmann::json::array()))
                object->parts.push_back(context.Read<Counted>(key.get<std::string>()));
            return object;
        });
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const char* name, const char* text) { Platform::Files::WriteAllText(folder_ / name, text); }
    void Frame() { scheduler_.Tick(1.0 / 60, 1.0 / 60); }

    // Needs a failed handle: otherwise Error gives null, which rethrow_exception does not accept.
    static std::string ErrorOf(const Handle& handle) {
        try {
            std::rethrow_exception(handle.Error());
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    std::filesystem::path folder_;
    // Declared before loader_, so it is destroyed after the loader, which keeps a plain pointer to
    // it.
    Scheduler scheduler_{1};
    std::unique_ptr<Loader> loader_;
    int reads_ = 0;
};

} // namespace

TEST_F(DataAssets, EveryLoadOfAKeyAndEveryReferenceToItShareOneObject) {
    Handle first = loader_->LoadAssetAsync("Data/Leaf", AssetKind::Data);
    // The file provider answered inside the first call, so the leaf is already stored and this
    // load takes it from there; its handle still waits for the frame.
    Handle second = loader_->LoadAssetAsync("Data/Leaf");
    EXPECT_FALSE(first.IsDone()); // completes on a frame, like every load
    Frame();
    ASSERT_EQ(first.GetStatus(), Handle::Status::Succeeded);
    ASSERT_EQ(second.GetStatus(), Handle::Status::Succeeded);
    auto leaf = first.Result()->As<Counted>();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->value, 7);
    EXPECT_EQ(second.Result()->As<Counted>(), leaf);

    // Read here without a frame; both of the holder's references find the stored leaf, so the
    // reader runs only once more.
    auto holder = loader_->ReadDataNow<Counted>("Data/Holder");
    ASSERT_EQ(holder->parts.size(), 2u);
    EXPECT_EQ(holder->parts[0], leaf);
    EXPECT_EQ(holder->parts[1], leaf);
    EXPECT_EQ(loader_->ReadDataNow("Data/Holder"), holder);

    Handle later = loader_->LoadAssetAsync("Data/Holder");
    Frame();
    EXPECT_EQ(later.Result()->As<Counted>(), holder);
    EXPECT_EQ(reads_, 2); // the leaf and the holder, each once
}

TEST_F(DataAssets, ReadingNowFirstIsSharedWithALaterLoad) {
    auto leaf = loader_->ReadDataNow<Counted>("Data/Leaf");
    Handle load = loader_->LoadAssetAsync("Data/Leaf");
    EXPECT_FALSE(load.IsDone());
    Frame();
    EXPECT_EQ(load.Result()->As<Counted>(), leaf);
    EXPECT_EQ(reads_, 1);
}

struct FailingData {
    // Becomes the suffix of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    const char* key;
    AssetKind expected;
    std::vector<std::string> words; // each must be in the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailingData.
void PrintTo(const FailingData& c, std::ostream* os) {
    *os << c.name;
}

class DataAssetFailures : public DataAssets, public ::testing::WithParamInterface<FailingData> {};

TEST_P(DataAssetFailures, FailTheLoadAndTheReadNamingKeyAndType) {
    const auto& c = GetParam();
    Handle load = loader_->LoadAssetAsync(c.key, c.expected);
    Frame();
    ASSERT_EQ(load.GetStatus(), Handle::Status::Failed);
    // Stays empty when nothing is thrown, so the word search below then fails the test.
    std::string now;
    try {
        loader_->ReadDataNow(c.key);
    } catch (const AssetLoadError& e) {
        now = e.what();
    }
    for (const auto& word : c.words) {
        EXPECT_NE(ErrorOf(load).find(word), std::string::npos) << ErrorOf(load);
        // ReadDataNow takes no expected kind and accepts data only, so its text is compared just
        // where the case asks for data.
        if (c.expected == AssetKind::Data) {
            EXPECT_NE(now.find(word), std::string::npos) << now;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataAssetFailures,
    ::testing::Values(
        FailingData{"ReaderRefusesContent", "Data/Bad", AssetKind::Data, {"Data/Bad", "Counted"}},
        FailingData{"TypeWithoutReader", "Data/Unread", AssetKind::Data, {"Data/Unread", "Nobody"}},
        FailingData{"RefersToItself", "Data/Self", AssetKind::Data, {"Data/Self", "deep"}},
        FailingData{"UnknownKey", "Data/None", AssetKind::Data, {"Data/None"}},
        FailingData{"TextAskedAsData", "Data/Text", AssetKind::Data, {"Data/Text", "Data"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataAssets, AFailedReadIsNotKeptSoAMendedReaderCanReadTheKey) {
    EXPECT_THROW(loader_->ReadDataNow("Data/Unread"), AssetLoadError);
    loader_->RegisterDataReader("Nobody", [](const std::string&, DataReadContext&) {
        auto object = std::make_shared<Counted>();
        // Differs from the 7 in leaf.json, whose bytes this reader ignores, so the result shows
        // that this reader ran.
        object->value = 3;
        return object;
    });
    EXPECT_EQ(loader_->ReadDataNow<Counted>("Data/Unread")->value, 3);
}

TEST(DataCatalogue, ADataEntryMustNameItsReader) {
    const auto read = [](const char* text) {
        return Catalogue::FromJson(std::filesystem::temp_directory_path(), nlohmann::json::parse(text));
    };
    auto catalogue =
        read(R"({"Assets": [{"Key": "Data/A", "File": "a.json", "Kind": "Data", "Type": "Pot"}]})");
    ASSERT_NE(catalogue.Find("Data/A"), nullptr);
    EXPECT_EQ(catalogue.Find("Data/A")->Type, "Pot");
    // A missing and an empty "Type" are both refused while parsing, before a load could look for a
    // reader.
    EXPECT_THROW(read(R"({"Assets": [{"Key": "Data/A", "File": "a.json", "Kind": "Data"}]})"),
                 CatalogueError);
    EXPECT_THROW(read(R"({"Assets": [{"Key": "Data/A", "File": "a.json", "Kind": "Data", "Type": ""}]})"),
                 CatalogueError);
}
