// classic_json: the classic layout's parser and record reader. The first byte picks what the text is
// read as: a plain tree, or one of the records (the game's, and one with run-time types and shared
// records). A tree prints and parses back equal; a record that reads prints and reads back equal.
#include "fuzz/FuzzTarget.h"

#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SaveSystem/Classic/ExperimentSaveData.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"

#include <stdexcept>

namespace {

using namespace Orvane::Tessary::SaveSystem::Classic;
constexpr const char* Name = "classic_json";

// Members of every other kind the layout holds: pointers with "$type", "$id" and "$ref", dates,
// identifiers, doubles, 64-bit integers and fixed-length arrays.
struct Shape {
    virtual ~Shape() = default;
    int64_t Id = 0;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        v("Id", s.Id);
    }
};
struct Circle : Shape {
    double Radius = 0;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        Shape::ClassicMembers(s, v);
        v("Radius", s.Radius);
    }
};
struct Drawing {
    std::vector<std::shared_ptr<Shape>> Shapes;
    std::shared_ptr<Shape> Favourite;
    Platform::Core::DateTime Made;
    Platform::Core::Guid Owner;
    std::array<uint32_t, 2> Size{};
    std::optional<std::vector<std::string>> Tags;
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        v("Shapes", s.Shapes);
        v("Favourite", s.Favourite);
        v("Made", s.Made);
        v("Owner", s.Owner);
        v("Size", s.Size);
        v("Tags", s.Tags);
    }
};

// Trees the layout prints hold records whose floating-point members are single precision: a number
// that is exactly a float prints as that float's shortest text, which reads back as the same float
// (not always as the same double).
bool SameTree(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number_float() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        const float single = static_cast<float>(x);
        return x == y || (static_cast<double>(single) == x && static_cast<float>(y) == single);
    }
    if (a.is_number() && b.is_number())
        return a == b; // -0 reads as a signed zero and prints as 0, which reads unsigned
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !SameTree(it.value(), *other))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

template <class Record>
void RecordRoundTrip(const nlohmann::json& tree) {
    Record record;
    try {
        ClassicJson::Deserialize(tree, record);
    } catch (const std::exception&) {
        return; // refused with a read error: what a damaged file must give
    }
    const std::string text = ClassicJson::Serialize(record);
    Record again;
    try {
        ClassicJson::DeserializeText(text, again);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "a record it printed itself does not read: " + text + ": " + e.what());
    }
    const std::string second = ClassicJson::Serialize(again);
    TessaryFuzz::Check(second == text, Name, "a record reads back different: " + text + " / " + second);
}

} // namespace

TESSARY_FUZZ_TARGET(ClassicJson) {
    static const bool registered = [] {
        PolymorphicTypes<Shape>::Register<Circle>("Tessary.Fuzz.Circle, Game");
        return true;
    }();
    (void)registered;

    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    nlohmann::json tree;
    try {
        tree = ClassicJson::Parse(in.RestText());
    } catch (const nlohmann::json::exception&) {
        return 0;
    }

    switch (selector % 6) {
    case 0: {
        const std::string printed = ClassicJson::Print(tree);
        nlohmann::json again;
        try {
            again = ClassicJson::Parse(printed);
        } catch (const std::exception& e) {
            TessaryFuzz::Fail(Name, "printed text does not parse: " + printed + ": " + e.what());
        }
        TessaryFuzz::Check(SameTree(tree, again), Name, "printed text parses to another tree: " + printed);
        TessaryFuzz::Check(ClassicJson::Print(again) == printed, Name, "printing is not stable: " + printed);
        break;
    }
    case 1:
        RecordRoundTrip<GameStateNew>(tree);
        break;
    case 2:
        RecordRoundTrip<GameAccount>(tree);
        break;
    case 3:
        RecordRoundTrip<EventSaveData>(tree);
        break;
    case 4:
        RecordRoundTrip<ExperimentSaveData>(tree);
        break;
    case 5:
        RecordRoundTrip<Drawing>(tree);
        break;
    }
    return 0;
}
