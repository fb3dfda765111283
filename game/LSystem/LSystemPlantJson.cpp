/*
 * Turns a plant into a JSON record and a record back into a plant, so that objects shared before
 * writing are shared again after reading. ToJson drives one Writer, which numbers an object at its
 * first visit and leaves a reference at later ones, so the order of the calls decides where the
 * full form stands. FromJson builds a Reader, which first maps the ids of the whole document to
 * their nodes, then builds objects on demand and remembers them by id. Both directions use the
 * same functions for enumeration names, which keeps the spellings in step.
 */
#include "game/LSystem/LSystemPlantJson.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Core/JsonInput.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

using nlohmann::json;

namespace LSystemPlantJson {
namespace {

// A float as the shortest decimal that reads back as the same float ("0.3", not 0.30000001192092896).
// Infinity or NaN is refused: the classic layout would write it as text that no later load accepts.
json Float(float f) {
    if (!std::isfinite(f))
        throw std::invalid_argument("Plant record: a number that is not finite cannot be written");
    // The short text is parsed again because a JSON number is held as a double: 0.1f becomes
    // "0.1", then the double nearest to 0.1, which prints as 0.1 and narrows back to the same
    // float.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc())
        return static_cast<double>(f);
    return std::stod(std::string(buf, end));
}

// Absent text becomes null while empty text stays a string, so the two remain distinct in the
// record; Reader::TextOf is the reverse.
json OptionalText(const SubscriptText& s) {
    return s.IsAbsent() ? json(nullptr) : json(std::string(s.View()));
}

// Also handed to ReadEnum, so a name changed here changes what is written and what is accepted,
// and records holding the old name would be refused.
std::string_view GrowthName(GrowthStages s) {
    switch (s) {
    case GrowthStages::YoungLeaf:
        return "YoungLeaf";
    case GrowthStages::MiddleLeaf:
        return "MiddleLeaf";
    case GrowthStages::GrownLeaf:
        return "GrownLeaf";
    }
    // Reached for a value outside the enumerators, which a cast can produce; the record then still
    // gets a name that can be read back.
    return "YoungLeaf";
}

std::string_view BranchTypeName(TypeOfStraightBranch t) {
    switch (t) {
    case TypeOfStraightBranch::RootVine:
        return "RootVine";
    case TypeOfStraightBranch::Vine:
        return "Vine";
    case TypeOfStraightBranch::Stem:
        return "Stem";
    }
    return "RootVine";
}

// Common exit for records that cannot be read and for component kinds that cannot be written.
// Being noreturn, it lets functions that return a value end in a call to it.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("Plant record: " + what);
}

// An enumeration written as its name; a number is accepted as well.
template <typename E, typename NameOf>
E ReadEnum(const json& j, NameOf nameOf, std::initializer_list<E> values, const char* what) {
    // A number must equal one of the listed enumerators, so a value in the int range but outside
    // the list still ends in Fail. The lists are spelled out at the calls: a new enumerator has to
    // be added there too, or its name is refused on reading.
    if (j.is_number_integer()) {
        const auto v = Platform::JsonInput::WholeNumber<int>(j);
        for (E e : values)
            if (v && static_cast<int>(e) == *v)
                return e;
    } else if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        for (E e : values)
            if (nameOf(e) == text)
                return e;
    }
    Fail(std::string("unknown ") + what + " " + j.dump());
}

} // namespace

// Holds the ids of one document. The first visit to an object writes it in full and later visits
// write a reference, so one Writer must serve all parts of a record that may share objects.
class Writer {
public:
    // The id of an object already written, or a new id to write with it.
    std::pair<std::string, bool> IdFor(const void* object) { return IdIn(ids_, object); }
    // Characters are known by their pool index (their handles are not their address).
    std::pair<std::string, bool> IdFor(const RuleCharacterPtr& c) { return IdIn(characterIds_, c.Index()); }

    json Component(const std::shared_ptr<IPlantComponent>& c) {
        if (!c)
            return nullptr;
        // The id is taken before the members are written, and null was handled above, so null
        // never uses up an id.
        auto [id, seen] = IdFor(c.get());
        if (seen)
            return json{{"$ref", id}};
        json j = json::object();
        j["$id"] = id;
        if (const auto* b = dynamic_cast<const LSystemStraightBranch*>(c.get())) {
            j["$type"] = StraightBranchTypeName;
            j["Angle"] = Float(b->Angle);
            j["EndPositionX"] = Float(b->EndPositionX);
            j["EndPositionY"] = Float(b->EndPositionY);
            j["Length"] = Float(b->Length);
            // An unset layer is written as null. The reader takes the member just when it is a
            // string, so null leaves the new branch's own default in place.
            j["SortingLayer"] = b->SortingLayer.empty() ? json(nullptr) : json(b->SortingLayer);
            j["SortingOrder"] = b->SortingOrder;
            j["StartPositionX"] = Float(b->StartPositionX);
            j["StartPositionY"] = Float(b->StartPositionY);
            j["StraightBranchType"] = BranchTypeName(b->StraightBranchType);
        } else if (const auto* l = dynamic_cast<const LSystemHangingLeaf*>(c.get())) {
            j["$type"] = HangingLeafTypeName;
            j["Angle"] = Float(l->Angle);
            j["CurrentGrowth"] = GrowthName(l->CurrentGrowth);
            j["LeafPositionX"] = Float(l->LeafPositionX);
            j["LeafPositionY"] = Float(l->LeafPositionY);
            j["LeafSpriteIndex"] = l->LeafSpriteIndex;
            j["RareLeaf"] = l->RareLeaf;
            j["RareLeafIndex"] = l->RareLeafIndex;
            j["ScaleVariance"] = Float(l->ScaleVariance);
        } else {
            // A further component kind needs a branch here and one in Reader::Component. Without
            // the first, saving a plant that holds it throws instead of dropping the component
            // silently.
            Fail("a component of a kind the file cannot hold");
        }
        return j;
    }

    json Character(const RuleCharacterPtr& c) {
        if (!c)
            return nullptr;
        auto [id, seen] = IdFor(c);
        if (seen)
            return json{{"$ref", id}};
        json j = json::object();
        j["$id"] = id;
        // By name: AssociatedComponent is written before anything else that may hold the same component.
        j["AssociatedComponent"] = Component(c->AssociatedComponent());
        // Made into a one-letter string first, since a bare char would be stored as a JSON number.
        j["Character"] = std::string(1, c->Character());
        j["PreviousSubScript"] = OptionalText(c->PreviousSubScript());
        j["Subscript"] = OptionalText(c->Subscript());
        return j;
    }

    json Text(const LSystemText& text) {
        json a = json::array();
        for (const auto& c : text)
            a.push_back(Character(c));
        return a;
    }

    json Components(const PlantComponentList& list) {
        json a = json::array();
        for (const auto& c : list)
            a.push_back(Component(c));
        return a;
    }

private:
    // Both maps draw on the same counter, so a character and a component never get the same id.
    // The flag returned is the reverse of the insertion result: true means the object was written
    // before. For a plant whose first character carries a component, the plant gets "1", the
    // character "2" and the component "3".
    template <typename Map, typename Key>
    std::pair<std::string, bool> IdIn(Map& ids, const Key& key) {
        auto [it, added] = ids.try_emplace(key, std::to_string(next_));
        // The number moves on just for a new key; for a known key the text prepared above is
        // discarded and the stored id is returned.
        if (added)
            ++next_;
        return {it->second, !added};
    }

    // Keys are plain addresses and keep nothing alive, so the plant and its components must stay
    // in place while the Writer is in use.
    std::unordered_map<const void*, std::string> ids_;
    std::unordered_map<CharacterPool::Index, std::string> characterIds_;
    int next_ = 1;
};

// Builds components and characters from indexed nodes. An object with an id is made once and then
// handed out again for each reference; one without an id becomes a new object each time it is
// read.
class Reader {
public:
    // The whole tree is indexed before anything is built, which is what allows a reference to
    // stand ahead of its object. The index points into root, so root must outlive the Reader and
    // must not be changed meanwhile.
    explicit Reader(const json& root) { Index(root); }

    std::shared_ptr<IPlantComponent> Component(const json& j) {
        if (j.is_null())
            return nullptr;
        const json& node = Resolve(j);
        // The id comes from the resolved node, not from the reference, so a reference and the full
        // form lead to the same cache entry whichever is read first.
        const std::string id = IdOf(node);
        if (!id.empty()) {
            if (auto it = components_.find(id); it != components_.end())
                return it->second;
        }
        const std::string type = TypeName(node);
        std::shared_ptr<IPlantComponent> made;
        if (type == "LSystemStraightBranch" || type == "StraightBranch") {
            auto b = std::make_shared<LSystemStraightBranch>();
            b->Length = FloatOf(node, "Length");
            b->Angle = FloatOf(node, "Angle");
            b->EndPositionX = FloatOf(node, "EndPositionX");
            b->EndPositionY = FloatOf(node, "EndPositionY");
            if (auto it = node.find("SortingLayer"); it != node.end() && it->is_string())
                b->SortingLayer = it->get<std::string>();
            b->SortingOrder = IntOf(node, "SortingOrder", 0);
            if (auto it = node.find("StraightBranchType"); it != node.end())
                b->StraightBranchType = ReadEnum(
                    *it, BranchTypeName,
                    {TypeOfStraightBranch::RootVine, TypeOfStraightBranch::Vine, TypeOfStraightBranch::Stem},
                    "branch type");
            b->StartPositionX = FloatOf(node, "StartPositionX");
            b->StartPositionY = FloatOf(node, "StartPositionY");
            made = b;
        } else if (type == "LSystemHangingLeaf" || type == "HangingLeaf") {
            auto l = std::make_shared<LSystemHangingLeaf>();
            if (auto it = node.find("CurrentGrowth"); it != node.end())
                l->CurrentGrowth =
                    ReadEnum(*it, GrowthName,
                             {GrowthStages::YoungLeaf, GrowthStages::MiddleLeaf, GrowthStages::GrownLeaf},
                             "growth stage");
            l->ScaleVariance = FloatOf(node, "ScaleVariance");
            l->RareLeafIndex = IntOf(node, "RareLeafIndex", 0);
            l->Angle = FloatOf(node, "Angle");
            l->RareLeaf = BoolOf(node, "RareLeaf");
            l->LeafSpriteIndex = IntOf(node, "LeafSpriteIndex", 0);
            l->LeafPositionX = FloatOf(node, "LeafPositionX");
            l->LeafPositionY = FloatOf(node, "LeafPositionY");
            // Done after both coordinates are read, so the previous position starts from the
            // loaded place and not from the one the leaf was constructed with.
            l->SetPreviousLeafPosition(l->GetLeafPosition());
            made = l;
        } else {
            Fail("unknown component type \"" + type + "\"");
        }
        // Stored once all members have been read; a component whose reading throws is never
        // cached.
        if (!id.empty())
            components_[id] = made;
        return made;
    }

    // Follows the same path as Component, with its own cache, so a character listed in both the
    // current and the previous string comes back as one object.
    RuleCharacterPtr Character(const json& j) {
        if (j.is_null())
            return nullptr;
        const json& node = Resolve(j);
        const std::string id = IdOf(node);
        if (!id.empty()) {
            if (auto it = characters_.find(id); it != characters_.end())
                return it->second;
        }
        const auto sym = node.find("Character");
        if (sym == node.end() || !sym->is_string() || sym->get_ref<const std::string&>().empty())
            Fail("a character without its symbol");
        // The first letter of the symbol is used and any further letters are ignored. The
        // subscript goes in at creation, while the previous subscript has to be set afterwards.
        RuleCharacterPtr c =
            RuleCharacter::Make(sym->get_ref<const std::string&>().front(), TextOf(node, "Subscript"));
        c->SetPreviousSubScript(TextOf(node, "PreviousSubScript"));
        if (!id.empty())
            characters_[id] = c; // before the component, which cannot refer back to it
        if (auto it = node.find("AssociatedComponent"); it != node.end())
            c->SetAssociatedComponent(Component(*it));
        return c;
    }

    // Null entries are refused here, since code that walks the string uses its characters without
    // a test. A null in place of the whole string is refused as well, so FromJson checks for that
    // before calling.
    LSystemText Text(const json& j) {
        LSystemText out;
        if (!j.is_array())
            Fail("an L-system string that is not a list");
        out.reserve(j.size());
        for (const auto& e : j) {
            auto c = Character(e);
            if (!c)
                Fail("an empty character in an L-system string");
            out.push_back(std::move(c));
        }
        return out;
    }

    // More lenient than Text: null stands for an empty list, and a null entry is kept as a null
    // component, so positions in the list do not shift.
    PlantComponentList Components(const json& j) {
        PlantComponentList out;
        if (j.is_null())
            return out;
        if (!j.is_array())
            Fail("a component list that is not a list");
        for (const auto& e : j)
            out.push_back(Component(e));
        return out;
    }

    // The static readers treat a missing member and a null alike and fall back to a default, but a
    // value of the wrong kind stops the load. Here the default is 0.
    static float FloatOf(const json& node, const char* key) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null())
            return 0;
        if (!it->is_number())
            Fail(std::string(key) + " is not a number");
        auto value = Platform::JsonInput::FloatNumber(*it);
        if (!value)
            Fail(std::string(key) + " is outside the float range");
        return *value;
    }
    // A number written with a fraction is refused even if it is whole: 3 is read, 3.0 is not. The
    // caller chooses the value for a missing member.
    static int IntOf(const json& node, const char* key, int absent) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null())
            return absent;
        if (!it->is_number_integer())
            Fail(std::string(key) + " is not a whole number");
        auto value = Platform::JsonInput::WholeNumber<int>(*it);
        if (!value)
            Fail(std::string(key) + " is outside the int range");
        return *value;
    }
    static bool BoolOf(const json& node, const char* key) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null())
            return false;
        if (!it->is_boolean())
            Fail(std::string(key) + " is not true or false");
        return it->get<bool>();
    }

private:
    // Walks objects and arrays to any depth and records the address of each node that has an id.
    // The nodes are not copied.
    void Index(const json& j) {
        if (j.is_object()) {
            if (auto it = j.find("$id"); it != j.end())
                nodes_[Key(*it)] = &j;
            for (const auto& [k, v] : j.items())
                Index(v);
        } else if (j.is_array()) {
            for (const auto& v : j)
                Index(v);
        }
    }
    // Ids may be strings or other JSON values. The number 7 and the string "7" both give the key
    // 7, so a reference matches its object in either form.
    static std::string Key(const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }
    static std::string IdOf(const json& node) {
        auto it = node.find("$id");
        return it == node.end() ? std::string() : Key(*it);
    }
    // Returns the node itself when it is no reference, otherwise the node the id was indexed
    // under. It follows one step, and an unknown id ends the load.
    const json& Resolve(const json& j) const {
        if (!j.is_object())
            Fail("an object was expected, not " + std::string(j.type_name()));
        auto ref = j.find("$ref");
        if (ref == j.end())
            return j;
        auto it = nodes_.find(Key(*ref));
        if (it == nodes_.end())
            Fail("a reference to an object that is not in the file: " + Key(*ref));
        return *it->second;
    }
    // The type's own name, from a full name that may carry a namespace and an assembly.
    static std::string TypeName(const json& node) {
        auto it = node.find("$type");
        if (it == node.end() || !it->is_string())
            Fail("a component without its type");
        std::string t = it->get<std::string>();
        // The comma is cut first because the part after it may contain dots of its own.
        // "A.B.LSystemHangingLeaf, Game" becomes "A.B.LSystemHangingLeaf", and the part after the
        // last dot is "LSystemHangingLeaf".
        if (auto comma = t.find(','); comma != std::string::npos)
            t.resize(comma);
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        if (auto dot = t.rfind('.'); dot != std::string::npos)
            t = t.substr(dot + 1);
        return t;
    }
    // Keeps missing or null text apart from a present but empty string, matching what OptionalText
    // writes.
    static SubscriptText TextOf(const json& node, const char* key) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null())
            return SubscriptText::Absent();
        if (!it->is_string())
            Fail(std::string(key) + " is not text");
        return SubscriptText(it->get_ref<const std::string&>());
    }

    std::unordered_map<std::string, const json*> nodes_;
    std::unordered_map<std::string, std::shared_ptr<IPlantComponent>> components_;
    std::unordered_map<std::string, RuleCharacterPtr> characters_;
};

// One Writer serves both strings and the component list. The current string comes first, so a
// component held by one of its characters is written in full there and shows up in the list as a
// reference.
json ToJson(const LSystemPlant& p) {
    Writer w;
    json j = json::object();
    // The plant takes the first id, "1", before any character is visited.
    j["$id"] = w.IdFor(&p).first;
    // Written by member name, the order in which the text prints them.
    j["CurrentLSystemString"] = w.Text(p.CurrentLSystemString);
    j["CurrentRootIndex"] = p.CurrentRootIndex;
    j["EquippedPotID"] = p.EquippedPotID;
    j["FullyGrown"] = p.FullyGrown;
    j["Name"] = p.Name;
    j["PlantComponents"] = w.Components(p.PlantComponents);
    // Comes after the component list to match the print order. Characters that are also in the
    // current string turn into references here.
    j["PreviousLSystemString"] = p.PreviousLSystemString ? w.Text(*p.PreviousLSystemString) : json(nullptr);
    json angles = json::array();
    for (float a : p.RootVineAngles)
        angles.push_back(Float(a));
    j["RootVineAngles"] = angles;
    j["Status"] = PlantStatuses::Name(p.Status);
    j["TypeOfPlant"] = PlantTypes::Name(p.TypeOfPlant);
    j["VinesFullyGrown"] = p.VinesFullyGrown;
    j["lastGrowthTime"] = p.lastGrowthTime.ToIsoString();
    j["numberOfGrowthCount"] = p.numberOfGrowthCount;
    return j;
}

// Members that are missing keep what ForLoading set or get the defaults of the static readers. Any
// failure leaves by exception, and the half-filled plant is freed by its unique_ptr.
std::unique_ptr<LSystemPlant> FromJson(const json& root) {
    if (!root.is_object())
        Fail("the record is not a JSON object");
    Reader r(root);
    auto p = LSystemPlant::ForLoading();
    if (auto it = root.find("Name"); it != root.end() && it->is_string())
        p->Name = it->get<std::string>();
    if (auto it = root.find("TypeOfPlant"); it != root.end())
        p->TypeOfPlant = ReadEnum(*it, PlantTypes::Name,
                                  {PlantType::Monstera, PlantType::Calathea, PlantType::Dragontail,
                                   PlantType::PinkPrincess, PlantType::Pilea, PlantType::MonsteraAdansoii,
                                   PlantType::HoyaKerrii},
                                  "plant type");
    if (auto it = root.find("Status"); it != root.end())
        p->Status =
            ReadEnum(*it, PlantStatuses::Name,
                     {PlantStatus::Thirsty, PlantStatus::Watering, PlantStatus::Content}, "plant status");
    p->FullyGrown = Reader::BoolOf(root, "FullyGrown");
    p->EquippedPotID = Reader::IntOf(root, "EquippedPotID", 0);
    // The strings first: the list may refer to components first written inside a character.
    if (auto it = root.find("CurrentLSystemString"); it != root.end() && !it->is_null())
        p->CurrentLSystemString = r.Text(*it);
    if (auto it = root.find("PreviousLSystemString"); it != root.end() && !it->is_null())
        p->PreviousLSystemString = r.Text(*it);
    // No test for null is needed, as Components turns it into an empty list.
    if (auto it = root.find("PlantComponents"); it != root.end())
        p->PlantComponents = r.Components(*it);
    if (auto it = root.find("lastGrowthTime"); it != root.end() && it->is_string()) {
        auto t = Platform::Core::DateTime::TryParseIso(it->get_ref<const std::string&>());
        if (!t)
            Fail("lastGrowthTime is not a date and time");
        // A time marked as universal is converted to local time; other kinds are kept as they were
        // read.
        p->lastGrowthTime = t->Kind() == Platform::Core::DateTimeKind::Utc ? t->ToLocalTime() : *t;
    }
    if (auto it = root.find("RootVineAngles"); it != root.end() && it->is_array()) {
        for (const auto& a : *it) {
            auto angle = Platform::JsonInput::FloatNumber(a);
            if (!angle)
                Fail("a root vine angle is not a number in the float range");
            p->RootVineAngles.push_back(*angle);
        }
    }
    p->CurrentRootIndex = Reader::IntOf(root, "CurrentRootIndex", 0);
    p->VinesFullyGrown = Reader::BoolOf(root, "VinesFullyGrown");
    p->numberOfGrowthCount = Reader::IntOf(root, "numberOfGrowthCount", 0);
    return p;
}

// Starts numbering at "1" for each call, so ids are unique within one list but not across several
// lists placed in the same document.
json ComponentListToJson(const PlantComponentList& components) {
    Writer w;
    return w.Components(components);
}

// Indexes just the list it is given, so a reference must find its object inside that same list.
PlantComponentList ComponentListFromJson(const json& j) {
    Reader r(j);
    return r.Components(j);
}

} // namespace LSystemPlantJson
