/*
 * Turns the bytes of a binary object stream into a GameState in two passes. Parser walks the
 * records in order and files the objects, arrays and strings that carry an id in a table, leaving
 * links as Reference values, so an object may be named before it has been read. Mapper then looks
 * members up by name in the finished table, follows the links and converts the values. Run must
 * therefore finish before any lookup, and the Parser must outlive both the Mapper and the nodes it
 * hands out. Either pass rejects input it cannot accept with BinaryFormatError.
 */
#include "game/SaveSystem/Classic/LegacyGameStateReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Classic {

namespace {

// Record kinds of the stream.
enum class Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Says how a typed member or array element is encoded. Only Primitive values sit bare in the
// stream; the other kinds arrive as a record with its own kind byte. PrimitiveArray has to stay
// the highest value, because the range checks on type bytes compare against it.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Type codes of bare values. Codes without an entry, such as 0 and 4, match no case in
// ReadPrimitive and reach the failure at its end.
enum class Primitive : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Parsing recurses once per nested record, so this bounds stack use. Depth 64 is still read and
// depth 65 fails.
constexpr int MaxDepth = 64;
// Far above what a game state holds; keeps a damaged length from allocating without bound.
constexpr size_t MaxElements = 1u << 16;

// Kept as a bare id while parsing; Mapper::Resolve looks it up once the whole table exists.
struct Reference {
    int32_t id;
};
// A member or element value: null, a primitive, or a reference to an object of the stream.
using Value = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Reference>;

// The vectors run in parallel by index: in a typed layout types[i] and primitiveTypes[i] describe
// members[i]. Several objects can share one layout, so it is held as const once built.
struct ClassLayout {
    std::string name;
    std::vector<std::string> members;
    std::vector<BinaryType> types;       // empty for the untyped records
    std::vector<uint8_t> primitiveTypes; // for Primitive and PrimitiveArray members
    // A typed class without members also has an empty types vector, so emptiness alone could not
    // tell the two forms apart.
    bool typed = false;
};

// Check kind before using the other fields: layout is null for arrays and strings, and text is
// filled only for strings.
struct Node {
    enum class Kind { Object, Array, String } kind = Kind::Object;
    std::shared_ptr<const ClassLayout> layout; // objects
    std::vector<Value> values;                 // object members in layout order, or array elements
    std::string text;                          // strings
};

class Parser {
public:
    // Keeps a view of the bytes, not a copy, so the caller's buffer must stay alive while Run
    // works.
    explicit Parser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Call once, before RootId or Find. Reading stops at MessageEnd and ignores what follows it; a
    // stream that ends without that record fails in Need when the next kind byte is fetched.
    void Run() {
        if (static_cast<Record>(U8()) != Record::SerializedStreamHeader)
            Fail("stream has no header");
        // Only noted here. The object with this id comes later in the stream, and Read checks that
        // it exists and has the right class.
        rootId_ = I32();
        I32(); // header id
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail("unknown stream version");
        for (;;) {
            auto kind = static_cast<Record>(U8());
            if (kind == Record::MessageEnd)
                break;
            ReadRecordBody(kind, 0); // objects land in the table; references among them resolve later
        }
    }

    int32_t RootId() const { return rootId_; }
    // Null for an unknown id. The pointer stays good as long as the parser lives, because std::map
    // does not move its elements when others are added.
    const Node* Find(int32_t id) const {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : &it->second;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw BinaryFormatError("GameState.dat: " + what + " (at byte " + std::to_string(pos_) + ")");
    }
    // pos_ never passes the end, so the subtraction cannot wrap. Comparing with the bytes left
    // also avoids the overflow that pos_ + n could have with a huge n.
    void Need(size_t n) const {
        if (n > bytes_.size() - pos_)
            throw BinaryFormatError("GameState.dat: stream is cut short");
    }
    uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    // Numbers are little-endian in the stream and may start at an odd offset, hence the copy
    // through a byte array and the reversal on big-endian machines.
    template <class T>
    T Fixed() {
        Need(sizeof(T));
        std::array<uint8_t, sizeof(T)> raw{};
        std::memcpy(raw.data(), bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(raw.begin(), raw.end());
        T v;
        std::memcpy(&v, raw.data(), sizeof(T));
        return v;
    }
    int32_t I32() { return Fixed<int32_t>(); }
    int32_t Count() {
        int32_t n = I32();
        if (n < 0)
            Fail("negative count");
        return n;
    }
    // The length comes first, seven bits per byte with the lowest group first, and the top bit
    // says that another byte follows. The bytes 0x80 0x01 give 0 + (1 << 7) = 128. At most five
    // bytes are taken, the last at shift 28.
    std::string String() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28)
                Fail("string length is too long");
            uint8_t b = U8();
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        if (length > static_cast<uint32_t>(INT32_MAX))
            Fail("string length is too long");
        // Checked before the string is built, so a damaged length fails here and does not cause a
        // large allocation.
        Need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Widens values to few types so that Mapper has few cases: integers become int64_t, except
    // UInt64, which keeps its full unsigned range, and Single becomes double. The caller must
    // already know the type code, as no kind byte is read here.
    Value ReadPrimitive(uint8_t type) {
        switch (static_cast<Primitive>(type)) {
        case Primitive::Boolean:
            return U8() != 0;
        case Primitive::Byte:
            return static_cast<int64_t>(U8());
        case Primitive::SByte:
            return static_cast<int64_t>(static_cast<int8_t>(U8()));
        // A character is stored as UTF-8 and its lead byte tells how many bytes follow: 0x41 none,
        // 0xC3 one, 0xE2 two. A continuation byte such as 0x80 in the lead position yields 4 and
        // is refused.
        case Primitive::Char: {
            uint8_t lead = U8();
            size_t extra = lead < 0x80             ? 0
                           : (lead & 0xE0) == 0xC0 ? 1
                           : (lead & 0xF0) == 0xE0 ? 2
                           : (lead & 0xF8) == 0xF0 ? 3
                                                   : 4;
            if (extra > 3)
                Fail("bad character");
            std::string s(1, static_cast<char>(lead));
            for (size_t i = 0; i < extra; ++i)
                s.push_back(static_cast<char>(U8()));
            return s;
        }
        // A decimal is stored as text, so it shares the string path and is not converted to a
        // number.
        case Primitive::Decimal:
        case Primitive::String:
            return String();
        case Primitive::Double:
            return Fixed<double>();
        case Primitive::Single:
            return static_cast<double>(Fixed<float>());
        case Primitive::Int16:
            return static_cast<int64_t>(Fixed<int16_t>());
        case Primitive::Int32:
            return static_cast<int64_t>(Fixed<int32_t>());
        case Primitive::Int64:
        // Times are kept as their raw 64 bits, without decoding.
        case Primitive::TimeSpan:
        case Primitive::DateTime:
            return Fixed<int64_t>();
        case Primitive::UInt16:
            return static_cast<int64_t>(Fixed<uint16_t>());
        case Primitive::UInt32:
            return static_cast<int64_t>(Fixed<uint32_t>());
        case Primitive::UInt64:
            return Fixed<uint64_t>();
        // Takes no bytes from the stream.
        case Primitive::Null:
            return std::monostate{};
        }
        Fail("unknown primitive type " + std::to_string(type));
    }

    // Reads the part shared by the four records that define a class. The id comes back separately
    // because it belongs to the object, while the layout can serve others.
    void ReadClassInfo(ClassLayout& layout, int32_t& objectId) {
        objectId = I32();
        layout.name = String();
        int32_t count = Count();
        // Each name takes at least its one length byte, so a count above the bytes left cannot be
        // genuine and is refused before the loop.
        if (static_cast<size_t>(count) > bytes_.size() - pos_)
            Fail("too many members");
        for (int32_t i = 0; i < count; ++i)
            layout.members.push_back(String());
    }

    // Two loops are needed because the stream holds all the type bytes first and then the extra
    // information for the members that have some. Merging them would read the wrong bytes.
    void ReadMemberTypes(ClassLayout& layout) {
        layout.typed = true;
        for (size_t i = 0; i < layout.members.size(); ++i) {
            uint8_t t = U8();
            if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                Fail("unknown member type");
            layout.types.push_back(static_cast<BinaryType>(t));
        }
        layout.primitiveTypes.assign(layout.members.size(), 0);
        for (size_t i = 0; i < layout.members.size(); ++i)
            ReadAdditionalInfo(layout.types[i], layout.primitiveTypes[i]);
    }

    // Leaves primitive as it was for kinds that carry no primitive code. The class names and
    // library id are read only to move past them; skipping those reads would shift everything
    // after them.
    void ReadAdditionalInfo(BinaryType type, uint8_t& primitive) {
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            primitive = U8();
            break;
        case BinaryType::SystemClass:
            String();
            break;
        case BinaryType::Class:
            String();
            I32(); // library id
            break;
        default:
            break;
        }
    }

    // Files a finished node and returns a link to it, so nested objects and referenced ones look
    // the same to Mapper. Id 0 and repeated ids are refused, which keeps each id bound to one
    // node.
    Value Store(int32_t id, Node node) {
        if (id == 0 || objects_.count(id))
            Fail("object id " + std::to_string(id) + " is missing or repeated");
        objects_.emplace(id, std::move(node));
        return Reference{id};
    }

    Value ReadObject(int32_t id, std::shared_ptr<const ClassLayout> layout, int depth) {
        // Registered before the members are read, because a member may be an object of the same
        // class: inside object 5, a ClassWithId record for object 6 can name 5 as its layout.
        // Objects made from a shared layout register it under their own id too.
        layouts_[id] = layout;
        Node node;
        node.layout = layout;
        node.values.reserve(layout->members.size());
        for (size_t i = 0; i < layout->members.size(); ++i) {
            // A typed primitive has no kind byte, so reading it as a record would misalign the
            // stream. In an untyped layout even primitives come as records. Either way one value
            // is added per member, which Mapper::Member relies on when it indexes values.
            if (layout->typed && layout->types[i] == BinaryType::Primitive)
                node.values.push_back(ReadPrimitive(layout->primitiveTypes[i]));
            else
                node.values.push_back(ReadValueRecord(depth + 1));
        }
        return Store(id, std::move(node));
    }

    // Elements of an array whose element type is not primitive: records, with null runs.
    std::vector<Value> ReadElements(size_t length, int depth) {
        // Grows as elements arrive instead of reserving length, so a cut stream fails before much
        // memory is taken.
        std::vector<Value> elements;
        while (elements.size() < length) {
            auto kind = static_cast<Record>(U8());
            if (kind == Record::ObjectNullMultiple256 || kind == Record::ObjectNullMultiple) {
                size_t n = kind == Record::ObjectNullMultiple256 ? U8() : static_cast<size_t>(Count());
                // One run record fills several slots, so it is measured against the slots still
                // open: with length 4 and one element read, a run of 3 fits and a run of 4 fails.
                if (n > length - elements.size())
                    Fail("null run is longer than the array");
                elements.insert(elements.end(), n, std::monostate{});
            } else {
                elements.push_back(ReadRecordBody(kind, depth + 1));
            }
        }
        return elements;
    }

    std::vector<Value> ReadPrimitiveElements(size_t length, uint8_t type) {
        // Null elements take no bytes, so the length of such an array would not be backed by any
        // data in the stream.
        if (static_cast<Primitive>(type) == Primitive::Null)
            Fail("array of the null type");
        std::vector<Value> elements;
        for (size_t i = 0; i < length; ++i)
            elements.push_back(ReadPrimitive(type));
        return elements;
    }

    // Applied before elements are read. Zero is allowed and gives an empty array.
    size_t CheckedLength(int32_t length) {
        if (length < 0 || static_cast<size_t>(length) > MaxElements)
            Fail("array is too long");
        return static_cast<size_t>(length);
    }

    // One record where a value is expected (a member or an element).
    Value ReadValueRecord(int depth) { return ReadRecordBody(static_cast<Record>(U8()), depth); }

    // Reads what follows a kind byte the caller has already taken, and returns the value it stands
    // for: a link for anything stored under an id, else the value itself. Null runs and MessageEnd
    // are handled by the callers that expect them and fail here, so a null run cannot stand for
    // class members.
    Value ReadRecordBody(Record kind, int depth) {
        if (depth > MaxDepth)
            Fail("objects are nested too deeply");
        switch (kind) {
        case Record::BinaryLibrary:
            I32();
            String();
            // A library record precedes the record that uses it. It counts as a level, so a run of
            // library records cannot recurse past the guard.
            return ReadValueRecord(depth + 1);
        case Record::ClassWithMembersAndTypes:
        case Record::SystemClassWithMembersAndTypes: {
            auto layout = std::make_shared<ClassLayout>();
            int32_t id = 0;
            ReadClassInfo(*layout, id);
            ReadMemberTypes(*layout);
            if (kind == Record::ClassWithMembersAndTypes)
                I32(); // library id
            return ReadObject(id, std::move(layout), depth);
        }
        case Record::ClassWithMembers:
        case Record::SystemClassWithMembers: {
            auto layout = std::make_shared<ClassLayout>();
            int32_t id = 0;
            ReadClassInfo(*layout, id);
            if (kind == Record::ClassWithMembers)
                I32(); // library id
            return ReadObject(id, std::move(layout), depth);
        }
        // Carries no names or types of its own; it borrows the layout of an earlier object, which
        // must therefore come first in the stream.
        case Record::ClassWithId: {
            int32_t id = I32();
            int32_t metadataId = I32();
            auto it = layouts_.find(metadataId);
            if (it == layouts_.end())
                Fail("object refers to an unknown class layout");
            return ReadObject(id, it->second, depth);
        }
        case Record::BinaryObjectString: {
            int32_t id = I32();
            Node node;
            node.kind = Node::Kind::String;
            node.text = String();
            return Store(id, std::move(node));
        }
        // The general array form, with any rank from 1 to 32. The dimensions are multiplied into
        // one length and the elements kept as a flat list, since the shape is not needed later.
        case Record::BinaryArray: {
            int32_t id = I32();
            uint8_t arrayType = U8();
            if (arrayType > 5)
                Fail("unknown array kind");
            int32_t rank = Count();
            if (rank < 1 || rank > 32)
                Fail("bad array rank");
            size_t total = 1;
            for (int32_t r = 0; r < rank; ++r) {
                total *= CheckedLength(I32());
                // Tested after each factor, so the limit holds for the product too: 300 by 300
                // passes each length check but is refused at 90000.
                if (total > MaxElements)
                    Fail("array is too long");
            }
            // Kinds 3 to 5 store one lower bound per dimension. They are read to keep the position
            // right and otherwise dropped.
            if (arrayType >= 3)
                for (int32_t r = 0; r < rank; ++r)
                    I32(); // lower bounds
            uint8_t t = U8();
            if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                Fail("unknown element type");
            uint8_t primitive = 0;
            ReadAdditionalInfo(static_cast<BinaryType>(t), primitive);
            Node node;
            node.kind = Node::Kind::Array;
            node.values = static_cast<BinaryType>(t) == BinaryType::Primitive
                              ? ReadPrimitiveElements(total, primitive)
                              : ReadElements(total, depth);
            return Store(id, std::move(node));
        }
        case Record::ArraySinglePrimitive: {
            int32_t id = I32();
            size_t length = CheckedLength(I32());
            uint8_t primitive = U8();
            Node node;
            node.kind = Node::Kind::Array;
            node.values = ReadPrimitiveElements(length, primitive);
            return Store(id, std::move(node));
        }
        case Record::ArraySingleObject:
        case Record::ArraySingleString: {
            int32_t id = I32();
            size_t length = CheckedLength(I32());
            Node node;
            node.kind = Node::Kind::Array;
            node.values = ReadElements(length, depth);
            return Store(id, std::move(node));
        }
        case Record::MemberPrimitiveTyped:
            return ReadPrimitive(U8());
        case Record::MemberReference:
            // Not looked up yet, because the target may come later in the stream.
            return Reference{I32()};
        case Record::ObjectNull:
            return std::monostate{};
        default:
            Fail("unexpected record " + std::to_string(static_cast<int>(kind)));
        }
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    int32_t rootId_ = 0;
    std::map<int32_t, Node> objects_;
    // Keyed by the id of an object that uses the layout, since that is what ClassWithId names.
    std::map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
};

// Reads the parsed objects as the upgrade's records.
class Mapper {
public:
    explicit Mapper(const Parser& p) : p_(p) {}

    // Member needs a node with a layout, so records go through this check first. Null, bare
    // values, strings and arrays all fail, with what naming the culprit in the message.
    const Node& Object(const Value& v, std::string_view what) const {
        const Node* n = Resolve(v);
        if (!n || n->kind != Node::Kind::Object)
            Fail(std::string(what) + " is not an object");
        return *n;
    }
    // Null means that v is not a link, while a link to an id absent from the table fails. Callers
    // can thus treat null as a value held in place.
    const Node* Resolve(const Value& v) const {
        if (auto* r = std::get_if<Reference>(&v)) {
            const Node* n = p_.Find(r->id);
            if (!n)
                Fail("reference to a missing object");
            return n;
        }
        return nullptr;
    }

    // The member of that name (a field, or the field behind an automatic property), if present.
    const Value* Member(const Node& object, std::string_view name) const {
        const auto& members = object.layout->members;
        std::string backing;
        backing.reserve(name.size() + 18);
        // For SnapFilled this builds "<SnapFilled>k__BackingField", so a plain field and an
        // automatic property are both found under one name.
        backing.append("<").append(name).append(">k__BackingField");
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i] == name || members[i] == backing)
                return &object.values[i];
        return nullptr;
    }

    // Shared rule of the named readers: an absent member leaves out unchanged, so the record's
    // default survives, but a present member of the wrong type fails. A null counts as the wrong
    // type here.
    void Bool(const Node& o, std::string_view name, bool& out) const {
        if (const Value* v = Member(o, name)) {
            if (auto* b = std::get_if<bool>(v))
                out = *b;
            else
                Fail(std::string(name) + " is not a boolean");
        }
    }
    int64_t AsInteger(const Value& v, std::string_view name) const {
        if (auto* i = std::get_if<int64_t>(&v))
            return *i;
        // Unsigned values are accepted up to INT64_MAX, beyond which the cast would change them.
        if (auto* u = std::get_if<uint64_t>(&v); u && *u <= static_cast<uint64_t>(INT64_MAX))
            return static_cast<int64_t>(*u);
        Fail(std::string(name) + " is not a whole number");
    }
    // The range check comes before the narrowing, so a stored 64-bit value such as 3000000000
    // fails instead of turning negative.
    void Int(const Node& o, std::string_view name, int32_t& out) const {
        if (const Value* v = Member(o, name)) {
            int64_t i = AsInteger(*v, name);
            if (i < INT32_MIN || i > INT32_MAX)
                Fail(std::string(name) + " is out of range");
            out = static_cast<int32_t>(i);
        }
    }
    // Accepts only values stored as floating point, both widths of which arrive as double; a whole
    // number is refused.
    void Float(const Node& o, std::string_view name, float& out) const {
        if (const Value* v = Member(o, name)) {
            if (auto* d = std::get_if<double>(v))
                out = static_cast<float>(*d);
            else
                Fail(std::string(name) + " is not a number");
        }
    }
    // Text can be held in place or be a link to a string node, and both give the same result. Null
    // clears out, unlike an absent member, which leaves it alone.
    void Text(const Node& o, std::string_view name, std::string& out) const {
        if (const Value* v = Member(o, name)) {
            if (std::holds_alternative<std::monostate>(*v)) {
                out.clear();
            } else if (auto* s = std::get_if<std::string>(v)) {
                out = *s;
            } else {
                const Node* n = Resolve(*v);
                if (!n || n->kind != Node::Kind::String)
                    Fail(std::string(name) + " is not text");
                out = n->text;
            }
        }
    }
    // An enumeration is stored as a boxed object with one member "value__", or as its number.
    template <class E>
    void Enum(const Node& o, std::string_view name, E& out) const {
        if (const Value* v = Member(o, name)) {
            // Null here means the value is not a link, so the number is expected in the member
            // itself. A null member also takes that path and fails in AsInteger.
            const Node* n = Resolve(*v);
            int64_t number = 0;
            if (n) {
                if (n->kind != Node::Kind::Object)
                    Fail(std::string(name) + " is not an enumeration");
                const Value* inner = Member(*n, "value__");
                if (!inner)
                    Fail(std::string(name) + " has no value");
                number = AsInteger(*inner, name);
            } else {
                number = AsInteger(*v, name);
            }
            if (number < INT32_MIN || number > INT32_MAX)
                Fail(std::string(name) + " is out of range");
            out = static_cast<E>(static_cast<int32_t>(number));
        }
    }
    // A generic list: an object with "_items" (an array) and "_size". Null gives none.
    template <class F>
    void List(const Node& o, std::string_view name, F&& element) const {
        const Value* v = Member(o, name);
        if (!v || std::holds_alternative<std::monostate>(*v))
            return;
        const Node& list = Object(*v, name);
        // Stays 0 when "_size" is absent, which makes the list empty.
        int32_t size = 0;
        Int(list, "_size", size);
        const Value* items = Member(list, "_items");
        if (!items)
            Fail(std::string(name) + " has no items");
        const Node* array = Resolve(*items);
        // The array is the list's capacity and may be longer than its content: size 3 with 4 slots
        // is fine, size 5 is not. A list of size 0 may have no array at all. Passing this check is
        // what makes the dereference in the loop valid.
        if (size < 0 || (size > 0 && (!array || array->kind != Node::Kind::Array)) ||
            (array && static_cast<size_t>(size) > array->values.size()))
            Fail(std::string(name) + " has a bad size");
        for (int32_t i = 0; i < size; ++i)
            element(array->values[static_cast<size_t>(i)]);
    }

    // Gives an empty vector for a null or absent list. One entry that is not a 32-bit whole number
    // fails the whole read.
    std::vector<int32_t> IntList(const Node& o, std::string_view name) const {
        std::vector<int32_t> out;
        List(o, name, [&](const Value& v) {
            int64_t i = AsInteger(v, name);
            if (i < INT32_MIN || i > INT32_MAX)
                Fail(std::string(name) + " is out of range");
            out.push_back(static_cast<int32_t>(i));
        });
        return out;
    }

    // Static so that Read can call it too. No byte position is given, because the stream has been
    // read to its end by then.
    [[noreturn]] static void Fail(const std::string& what) {
        throw BinaryFormatError("GameState.dat: " + what);
    }

private:
    // Not owned; the parser must outlive the mapper.
    const Parser& p_;
};

// Accepts the bare name or one with a namespace in front: "A.GameState" matches because the
// character before the suffix is a dot, while "OldGameState" does not.
bool NamesClass(const std::string& name, std::string_view cls) {
    if (name == cls)
        return true;
    return name.size() > cls.size() && name.ends_with(cls) && name[name.size() - cls.size() - 1] == '.';
}

} // namespace

// Either returns a complete record or throws; nothing partly filled reaches the caller. Members of
// the stream that are not asked for by name below are ignored.
GameState LegacyGameStateReader::Read(std::span<const uint8_t> bytes) {
    Parser parser(bytes);
    parser.Run();
    Mapper m(parser);
    const Node* root = parser.Find(parser.RootId());
    // The order of the tests matters: the root may be absent, and its layout exists only when it
    // is an object.
    if (!root || root->kind != Node::Kind::Object || !NamesClass(root->layout->name, "GameState"))
        Mapper::Fail("the stream holds no GameState record");

    GameState s;
    m.Enum(*root, "CurrentTutorialState", s.CurrentTutorialState);
    if (const Value* t = m.Member(*root, "OtherTutorialElementState");
        t && !std::holds_alternative<std::monostate>(*t)) {
        const Node& tut = m.Object(*t, "OtherTutorialElementState");
        auto& o = s.OtherTutorialElementState;
        m.Bool(tut, "ViewCommunityGratitudeTutorialMessage", o.ViewCommunityGratitudeTutorialMessage);
        m.Bool(tut, "SelectNewPlantTutorialDisplayed", o.SelectNewPlantTutorialDisplayed);
        m.Bool(tut, "FirstPlantTutorialDisplayed", o.FirstPlantTutorialDisplayed);
        m.Bool(tut, "FirstCardStarDisplayed", o.FirstCardStarDisplayed);
        m.Bool(tut, "FirstSnapDisplayed", o.FirstSnapDisplayed);
        m.Bool(tut, "DisplayEmotionalNamingTutorial", o.DisplayEmotionalNamingTutorial);
        m.Bool(tut, "DisplayReminderTutorial", o.DisplayReminderTutorial);
        m.Bool(tut, "DisplayDecorationRoomTutorial", o.DisplayDecorationRoomTutorial);
    }
    m.Enum(*root, "CurrentEndSceneState", s.CurrentEndSceneState);
    m.Bool(*root, "SnapFilled", s.SnapFilled);
    m.Bool(*root, "ShowPostCardGlow", s.ShowPostCardGlow);
    m.Bool(*root, "ShowEventCardGlow", s.ShowEventCardGlow);
    m.Bool(*root, "MorningGloryReward", s.MorningGloryReward);
    m.Bool(*root, "PrivacyBeenDisplayed", s.PrivacyBeenDisplayed);
    m.Bool(*root, "SelectNewPlantTutorialDisplayed", s.SelectNewPlantTutorialDisplayed);
    m.Int(*root, "NextUnlockedPlant", s.NextUnlockedPlant);
    m.Bool(*root, "SwitchedToLSystemPlant", s.SwitchedToLSystemPlant);
    m.Bool(*root, "AccountTutorialDisplayed", s.AccountTutorialDisplayed);
    m.Float(*root, "MusicVolume", s.MusicVolume);
    m.Float(*root, "SoundVolume", s.SoundVolume);
    m.Bool(*root, "NewPlantNotification", s.NewPlantNotification);
    m.Bool(*root, "RoomAnnouncementDisplayed", s.RoomAnnouncementDisplayed);
    // List treats null, absent and empty alike, so the difference is settled here: only a list
    // that is present engages the optional, even with no entries.
    if (const Value* v = m.Member(*root, "PlantUnlockdAndClaimIDs");
        v && !std::holds_alternative<std::monostate>(*v)) {
        std::vector<PlantCardUnlockSave> cards;
        // Entries are objects, so a null entry fails the read instead of being skipped. Members
        // absent from an entry keep the defaults of a fresh card.
        m.List(*root, "PlantUnlockdAndClaimIDs", [&](const Value& v) {
            const Node& c = m.Object(v, "a plant card entry");
            PlantCardUnlockSave card;
            m.Int(c, "PlantID", card.PlantID);
            m.Bool(c, "PlantCardJustUnlocked", card.PlantCardJustUnlocked);
            card.UnlockedStageIDs = m.IntList(c, "UnlockedStageIDs");
            card.UnclaimedStageIDs = m.IntList(c, "UnclaimedStageIDs");
            cards.push_back(std::move(card));
        });
        s.PlantUnlockdAndClaimIDs = std::move(cards);
    }
    m.Int(*root, "DogTreatAmount", s.DogTreatAmount);
    m.Text(*root, "LastRoomSubScene", s.LastRoomSubScene);
    // The same presence test as for the plant cards, so null stays distinct from an empty list of
    // reminders.
    if (const Value* v = m.Member(*root, "Reminders"); v && !std::holds_alternative<std::monostate>(*v)) {
        std::vector<ReminderSave> reminders;
        m.List(*root, "Reminders", [&](const Value& e) {
            const Node& r = m.Object(e, "a reminder entry");
            ReminderSave reminder;
            m.Bool(r, "IsOn", reminder.IsOn);
            m.Text(r, "ReminderTime", reminder.ReminderTime);
            m.Text(r, "iOSNotificationID", reminder.iOSNotificationID);
            m.Int(r, "AndroidNotificationID", reminder.AndroidNotificationID);
            reminders.push_back(std::move(reminder));
        });
        s.Reminders = std::move(reminders);
    }
    m.Bool(*root, "RoomUnlocked", s.RoomUnlocked);
    m.Bool(*root, "GreenhouseUnlocked", s.GreenhouseUnlocked);
    m.Bool(*root, "CollectionUnlocked", s.CollectionUnlocked);
    m.Bool(*root, "EmotionalNamingUnlocked", s.EmotionalNamingUnlocked);
    m.Bool(*root, "DogTreatUnlocked", s.DogTreatUnlocked);
    m.Bool(*root, "SnapUnlocked", s.SnapUnlocked);
    m.Bool(*root, "SaveFileUpgraded", s.SaveFileUpgraded);
    m.Int(*root, "TotalNumberOfSessions", s.TotalNumberOfSessions);
    return s;
}

} // namespace Orvane::Tessary::SaveSystem::Classic
