// Every reader of JSON that comes from outside (files in the data folder, backend replies, scripts),
// given input nested too deep or numbers that do not fit: each refuses it as a read error instead of
// crashing, wrapping or truncating.

#include "game/Dialogue/SaveDataV1.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/Model/Json/WireJson.h"
#include "game/Model/Shared/Endpoints/ResponseBase.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/PlayFabNetworkInstaller.h"
#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/SaveSystem/Storage/Metadata.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Backend/Serializer.h"
#include "platform/Core/Console.h"
#include "platform/Engine/PlayerPrefs.h"
#include "platform/Files/Files.h"
#include "platform/Yarn/Compiler.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace Orvane::Tessary {
namespace {

using SaveSystem::Classic::Testing::ScopedDataFolder;

// What one reader makes of a text: true when it refused it (a read error, or for readers that
// recover by themselves, the recovery: the title file moved aside, the preferences started empty).
struct ReaderCase {
    const char* name;
    std::function<bool(const ScopedDataFolder& folder, const std::string& text)> refuses;
    // The text to give, with DEEP or NUMBER standing for the value under test.
    const char* layout;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

bool Throws(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

bool TitleFileRefused(const ScopedDataFolder& folder, const std::string& text) {
    const auto path = folder.File(Platform::Backend::LocalTitle::DefaultFileName);
    Platform::Files::WriteAllText(path, text);
    Platform::Backend::LocalTitle::Options options;
    options.FilePath = path;
    Platform::Backend::LocalTitle title(options);
    auto aside = path;
    aside += ".unreadable";
    return Platform::Files::ReadAllText(aside) == text;
}

bool PlantFileRefused(const ScopedDataFolder& folder, const std::string& text) {
    folder.WriteClassic("PlantSave.dat", text);
    return Throws([] { ClassicPlantSaveFile::LoadLSystemPlant(); });
}

const ReaderCase readers[] = {
    {"Metadata",
     [](auto&, const std::string& t) {
         return Throws([&] { SaveSystem::Storage::Metadata::FromJsonText(t); });
     },
     R"({"DataVersion":1,"Extra":DEEP})"},
    {"DialogueData",
     [](auto&, const std::string& t) {
         Dialogue::SaveDataV1 data;
         return Throws([&] { SaveSystem::Storage::PopulateFromText(data, t); });
     },
     R"({"saveVariables":{"deep":DEEP},"seenNodes":[]})"},
    {"ClassicJson",
     [](auto&, const std::string& t) { return Throws([&] { SaveSystem::Classic::ClassicJson::Parse(t); }); },
     R"({"Extra":DEEP})"},
    {"PlantFile", PlantFileRefused, R"({"Name":"Fern","Extra":DEEP})"},
    {"PlainReplyBody",
     [](auto&, const std::string& t) {
         return Throws([&] { Platform::Backend::PlainSerializerPlugin().DeserializeObject(t); });
     },
     R"({"FunctionResult":DEEP})"},
    {"ReplyBody",
     [](auto&, const std::string& t) {
         return Throws([&] { Network::PlayFabSerializerPlugin().DeserializeObject(t); });
     },
     R"({"FunctionResult":DEEP})"},
    {"LocalTitleFile", TitleFileRefused, R"({"Version":1,"Extra":DEEP})"},
    {"PlayerPrefs",
     [](const ScopedDataFolder& folder, const std::string& t) {
         const auto path = folder.File(Platform::Engine::PlayerPrefs::FileName);
         Platform::Files::WriteAllText(path, t);
         return !Platform::Engine::PlayerPrefs(path).HasKey("Kept");
     },
     R"({"Kept":1,"Extra":DEEP})"},
};

std::string Filled(const char* layout, const char* placeholder, const std::string& value) {
    std::string text = layout;
    text.replace(text.find(placeholder), std::string(placeholder).size(), value);
    return text;
}

class OutsideInput : public ::testing::Test {
protected:
    void SetUp() override { Platform::Core::Console::SetQuiet(true); }
    void TearDown() override { Platform::Core::Console::SetQuiet(false); }
    ScopedDataFolder folder;
};

class NestingDepth : public OutsideInput, public ::testing::WithParamInterface<ReaderCase> {};

// 10^5 levels overflowed the stack of every recursive walk (copy, dump, FillFromJson, indexing).
TEST_P(NestingDepth, TooDeepIsARefusedReadAndJustDeepEnoughIsRead) {
    const auto& reader = GetParam();
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(reader.refuses(folder, Filled(reader.layout, "DEEP", tooDeep)));
    // Filled up to 128 levels in all with the layout's own, the most that is read.
    const std::string layout = reader.layout;
    int outer = 0;
    for (char c : layout.substr(0, layout.find("DEEP")))
        outer += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
    const size_t levels = static_cast<size_t>(128 - outer);
    const std::string deepest = std::string(levels, '[') + std::string(levels, ']');
    EXPECT_FALSE(reader.refuses(folder, Filled(reader.layout, "DEEP", deepest)));
}

INSTANTIATE_TEST_SUITE_P(Readers, NestingDepth, ::testing::ValuesIn(readers),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST_F(OutsideInput, DeepFunctionResultIsAPayloadErrorNotAWalk) {
    Platform::Backend::ExecuteFunctionResult reply;
    reply.FunctionResult = Model::Json::Value::object();
    auto* node = &reply.FunctionResult;
    for (int i = 0; i < 100000; ++i)
        node = &((*node)["x"] = Model::Json::Value::object());
    EXPECT_THROW(
        PlayFabWrappers::ExecuteCloudFunction::ReadReply<Model::Shared::Endpoints::ErrorResponse>(reply),
        Network::Error::InvalidResponseData);
}

// Script expressions are parsed and evaluated by recursion too.
struct ExpressionCase {
    const char* name;
    std::function<std::string(int depth)> expression;
};

void PrintTo(const ExpressionCase& c, std::ostream* os) {
    *os << c.name;
}

class ExpressionNesting : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionNesting, TooDeepIsACompileErrorAtItsLine) {
    auto script = [&](int depth) {
        return "title: Start\n---\n<<set $x to " + GetParam().expression(depth) + ">>\n===\n";
    };
    try {
        Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Deep.yarn", script(100000)});
        FAIL() << "compiled";
    } catch (const Platform::Yarn::CompileError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Deep.yarn:3:")) << e.what();
    }
    EXPECT_NO_THROW(Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Deep.yarn", script(100)}));
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, ExpressionNesting,
    ::testing::Values(ExpressionCase{"Parentheses",
                                     [](int n) { return std::string(n, '(') + "1" + std::string(n, ')'); }},
                      ExpressionCase{"UnaryMinus",
                                     [](int n) {
                                         std::string s;
                                         for (int i = 0; i < n; ++i)
                                             s += "- ";
                                         return s + "1";
                                     }},
                      ExpressionCase{"CallArguments",
                                     [](int n) {
                                         std::string s;
                                         for (int i = 0; i < n; ++i)
                                             s += "round(";
                                         return s + "1" + std::string(n, ')');
                                     }},
                      ExpressionCase{"BinaryChain",
                                     [](int n) {
                                         std::string s = "1";
                                         for (int i = 0; i < n; ++i)
                                             s += " + 1";
                                         return s;
                                     }}),
    [](const ::testing::TestParamInfo<ExpressionCase>& info) { return std::string(info.param.name); });

// Numbers that do not fit where they are going: checked before they are converted.
struct NumberCase {
    const char* name;
    const char* number;
};

struct NumberReaderCase {
    ReaderCase reader;
    std::vector<NumberCase> numbers;
};

// A record with one whole number, as the backend's replies carry them.
struct GardenSpotReply {
    int32_t garden_spot = 0;
    static auto WireFields() {
        return std::make_tuple(Model::Json::Field{"garden_spot", &GardenSpotReply::garden_spot});
    }
};
struct AngleReply {
    float angle = 0;
    static auto WireFields() { return std::make_tuple(Model::Json::Field{"angle", &AngleReply::angle}); }
};

const NumberCase notAnInt[] = {
    {"Huge", "1e19"},    {"AboveIntMax", "2147483648"}, {"BelowIntMin", "-2147483649"},
    {"Fraction", "1.5"}, {"HugeNegative", "-1e20"},     {"TwoE19", "2e19"}};
const NumberCase notAnUnsigned[] = {{"Negative", "-1"},
                                    {"NegativeHuge", "-1e20"},
                                    {"Huge", "1e20"},
                                    {"AboveMax", "4294967296"},
                                    {"Fraction", "0.5"}};
const NumberCase notAFloat[] = {{"AboveFloatMax", "1e39"}, {"BelowFloatMin", "-1e39"}};

struct NumberRow {
    std::string name;
    ReaderCase reader;
    std::string number;
};

std::vector<NumberRow> NumberRows() {
    auto wire = [](auto record) {
        return [](auto&, const std::string& t) {
            return Throws([&] { Model::Json::Read<decltype(record)>(Model::Json::Value::parse(t)); });
        };
    };
    const std::vector<std::pair<ReaderCase, std::vector<NumberCase>>> groups = {
        {{"MetadataDataVersion",
          [](auto&, const std::string& t) {
              return Throws([&] { SaveSystem::Storage::Metadata::FromJsonText(t); });
          },
          R"({"DataVersion":NUMBER})"},
         {std::begin(notAnInt), std::end(notAnInt)}},
        {{"ReplyWholeNumber", wire(GardenSpotReply{}), R"({"garden_spot":NUMBER})"},
         {std::begin(notAnInt), std::end(notAnInt)}},
        {{"ReplyFloat", wire(AngleReply{}), R"({"angle":NUMBER})"},
         {std::begin(notAFloat), std::end(notAFloat)}},
        {{"TitleAccountDataVersion", TitleFileRefused,
          R"({"Accounts":[{"PlayFabId":"A1","DataVersion":NUMBER}]})"},
         {std::begin(notAnUnsigned), std::end(notAnUnsigned)}},
        {{"TitleUnitPrice", TitleFileRefused,
          R"({"Accounts":[{"PlayFabId":"A1","Inventory":[{"ItemId":"seed","UnitPrice":NUMBER}]}]})"},
         {std::begin(notAnUnsigned), std::end(notAnUnsigned)}},
        {{"TitleCatalogPrice", TitleFileRefused,
          R"({"Catalog":[{"ItemId":"seed","VirtualCurrencyPrices":{"DT":NUMBER}}]})"},
         {std::begin(notAnUnsigned), std::end(notAnUnsigned)}},
        {{"TitleCurrency", TitleFileRefused, R"({"Accounts":[{"PlayFabId":"A1","Currency":{"DT":NUMBER}}]})"},
         {std::begin(notAnInt), std::end(notAnInt)}},
        {{"PlantRootVineAngle", PlantFileRefused, R"({"Name":"Fern","RootVineAngles":[NUMBER]})"},
         {std::begin(notAFloat), std::end(notAFloat)}},
        {{"PlantWholeNumber", PlantFileRefused, R"({"Name":"Fern","CurrentRootIndex":NUMBER})"},
         {{"AboveIntMax", "2147483648"}, {"BelowIntMin", "-2147483649"}}},
    };
    std::vector<NumberRow> rows;
    for (const auto& [reader, numbers] : groups)
        for (const auto& n : numbers)
            rows.push_back({std::string(reader.name) + "_" + n.name, reader, n.number});
    return rows;
}

void PrintTo(const NumberRow& row, std::ostream* os) {
    *os << row.name << " (" << row.number << ")";
}

class NumberRange : public OutsideInput, public ::testing::WithParamInterface<NumberRow> {};

TEST_P(NumberRange, OutOfRangeOrNotWholeIsARefusedRead) {
    const auto& row = GetParam();
    EXPECT_TRUE(row.reader.refuses(folder, Filled(row.reader.layout, "NUMBER", row.number)));
    // The same place with an ordinary value is read.
    EXPECT_FALSE(row.reader.refuses(folder, Filled(row.reader.layout, "NUMBER", "1")));
}

INSTANTIATE_TEST_SUITE_P(Readers, NumberRange, ::testing::ValuesIn(NumberRows()),
                         [](const ::testing::TestParamInfo<NumberRow>& info) { return info.param.name; });

TEST_F(OutsideInput, APlantWithANumberThatIsNotFiniteIsNeverWritten) {
    folder.WriteClassic("PlantSave.dat", R"({"Name":"Fern","RootVineAngles":[10]})");
    auto plant = ClassicPlantSaveFile::LoadLSystemPlant();
    ASSERT_NE(plant, nullptr);
    const std::string before = folder.ReadClassic("PlantSave.dat");
    plant->RootVineAngles.push_back(std::numeric_limits<float>::infinity());
    ClassicPlantSaveFile file;
    EXPECT_THROW(file.SaveLSystemPlant(*plant), std::invalid_argument);
    EXPECT_EQ(folder.ReadClassic("PlantSave.dat"), before) << "the plant on disk stays loadable";
}

} // namespace
} // namespace Orvane::Tessary
