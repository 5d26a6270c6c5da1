/*
 * Keeps one TypeInfo per class and answers questions about its bases, members and casts. Entries
 * come into being in Obtain and are found again by id or by name; registration then fills in their
 * members. Base classes are read from the compiler's type records, and member searches climb from
 * a class through its registered bases. Since a new entry can change which base is nearest, each
 * one raises a generation number that outdates the bases found before. Casting and the pairing of
 * originals with their copies also live here.
 */
#include "engine/scene/type.h"

#include <cxxabi.h>

#include <algorithm>
#include <deque>
#include <map>
#include <typeindex>
#include <unordered_map>

namespace tarnex {
namespace {

// The two ends of the range serve as marks, because 0 is a real offset: that of a target at the
// object's own address.
constexpr std::int32_t kCastUnknown = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kCastImpossible = std::numeric_limits<std::int32_t>::min();

struct Registry {
    // A deque doesn't move its entries when it grows at the end, and both maps, cached bases and
    // callers hold pointers to them.
    std::deque<TypeInfo> types;
    /// Grows with every class registered, since a newcomer may stand between a class and the base found for it so far.
    std::uint64_t generation = 1;
    std::unordered_map<std::type_index, TypeInfo*> byId;
    // The keys are views into TypeInfo::name, so a name must not change once it is listed. Classes
    // from different namespaces may share a key.
    std::multimap<std::string_view, TypeInfo*> byShortName;
};

Registry& GetRegistry() {
    // Never destroyed: static objects may use it while the process exits.
    static Registry& registry = *new Registry;
    return registry;
}

std::string FullTypeName(const std::type_info& id) {
    // The demangler allocates with malloc, hence `free`. If it fails, the raw name is used.
    const std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(id.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    std::string name = text ? text.get() : id.name();
    for (const std::string_view noise : {"tarnex::", "(anonymous namespace)::"}) {
        // Removes it wherever it stands, in template arguments too: "tarnex::Box<tarnex::Item>"
        // becomes "Box<Item>".
        for (std::size_t at = name.find(noise); at != std::string::npos; at = name.find(noise)) {
            name.erase(at, noise.size());
        }
    }
    return name;
}

/// Read from the compiler's own type records, so that no class has to repeat its bases.
std::vector<const std::type_info*> DirectBases(const std::type_info& id) {
    // A class with one plain public base has this kind of record, and other classes with bases the
    // kind below. A class without bases matches neither and gives an empty list.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&id)) return {single->__base_type};
    std::vector<const std::type_info*> bases;
    if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&id)) {
        // Declared as an array of one, though as many entries follow as `__base_count` says; the
        // span therefore takes its length from there.
        const abi::__base_class_type_info* first = multiple->__base_info;
        for (const auto& base : std::span(first, multiple->__base_count)) bases.push_back(base.__base_type);
    }
    return bases;
}

// Climbs past unregistered classes: if C derives from B and B from A, and only A is registered, C
// gets A. Only the first base that leads to Managed is followed, and a record, which has none,
// gets null.
const TypeInfo* NearestRegisteredBase(const std::type_info& id) {
    for (const std::type_info* base : DirectBases(id)) {
        if (!DerivesFrom(*base, typeid(Managed))) continue;
        const TypeInfo* known = TypeInfo::Find(*base);
        return known ? known : NearestRegisteredBase(*base);
    }
    return nullptr;
}

void CollectInterfaces(const std::type_info& id, std::vector<const std::type_info*>& found) {
    for (const std::type_info* base : DirectBases(id)) {
        const bool listed = std::ranges::any_of(found, [&](const std::type_info* other) { return *other == *base; });
        // Objects, components and assets aren't listed themselves but are still climbed through,
        // so an interface that a base component implements is found as well.
        if (!listed && !DerivesFrom(*base, typeid(Referable))) found.push_back(base);
        CollectInterfaces(*base, found);
    }
}

// Searches the class itself and then its bases, so a derived class's member hides an equal one
// further up. The pointer stays good while members are added, as they are kept in lists.
template <class Member, class Predicate>
const Member* FindMember(const TypeInfo* type, std::list<Member> TypeInfo::* list, Predicate matches) {
    for (; type; type = type->Base()) {
        for (const Member& member : type->*list) {
            if (matches(member)) return &member;
        }
    }
    return nullptr;
}

}  // namespace

std::string ShortTypeName(const std::type_info& id) {
    const std::string name = FullTypeName(id);
    // Only a "::" before the first '<' counts: "shop::Box<ui::Item>" gives "Box<ui::Item>".
    // Without a '<' the search covers the whole name.
    const std::size_t separator = name.rfind("::", name.find('<'));
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

// A class counts as deriving from itself. This needs no registration, as it reads just the
// compiler's records.
bool DerivesFrom(const std::type_info& derived, const std::type_info& base) {
    return derived == base || std::ranges::any_of(DirectBases(derived), [&](const std::type_info* direct) {
               return DerivesFrom(*direct, base);
           });
}

std::string CastTarget::Name() const { return ShortTypeName(id); }

// Gives each cast target its own slot in every class's castOffsets.
int CastTarget::NextIndex() {
    static int count = 0;
    return count++;
}

const TypeInfo& Managed::FindType() const {
    // `typeid` sees the class whose constructor is running, so a call from a base's constructor
    // would store that base instead of the final class.
    typeInfo = &TypeInfo::Obtain(typeid(*this));
    return *typeInfo;
}

// The way from an object to one of its bases is the same for all objects of its class, so the real
// cast runs once per class and target. If the target lies 16 bytes in, 16 is stored, and later
// casts just add it; a failed cast is remembered as well.
void* Managed::CastTo(const CastTarget& target) {
    std::vector<std::int32_t>& offsets = GetType().castOffsets;
    const auto index = static_cast<std::size_t>(target.index);
    if (index >= offsets.size()) offsets.resize(index + 1, kCastUnknown);
    auto* self = reinterpret_cast<std::byte*>(this);
    if (offsets[index] == kCastUnknown) {
        auto* cast = static_cast<std::byte*>(target.cast(this));
        offsets[index] = cast ? static_cast<std::int32_t>(cast - self) : kCastImpossible;
    }
    return offsets[index] == kCastImpossible ? nullptr : self + offsets[index];
}

Remap::~Remap() {
    // The mark sits in the source itself, so one left behind would make a later copy point into
    // this one.
    for (Managed* source : sources) source->copy = nullptr;
}

void Remap::Add(Managed& source, Managed& copy) {
    sources.push_back(&source);
    source.copy = &copy;
}

// Null when the target isn't being copied. It needs no Remap at hand, but the answer holds only
// while the one that paired them lives.
Managed* Remap::CopyOf(const RefBase& source) {
    // A field can only be loaded with something managed, but code may have pointed it elsewhere.
    const auto* managed = dynamic_cast<const Managed*>(source.Target());
    return managed ? managed->copy : nullptr;
}

Any FieldInfo::Get(Managed& target) const { return codec->get ? codec->get(address(&target)) : Any(); }

void FieldInfo::Set(Managed& target, const Any& value) const {
    if (!codec->set) Fail("The field " + std::string(name) + " can't be set by name.");
    codec->set(address(&target), value);
}

Any MethodInfo::Invoke(Managed* target, std::span<const Any> arguments) const {
    // Checked here because `call` gets a bare pointer and reads one argument per parameter without
    // knowing how many there are.
    if (arguments.size() < parameters.size()) Fail("Too few arguments for " + std::string(name) + ".");
    if (!target && !isStatic) Fail(std::string(name) + " needs a target.");
    return call(target, arguments.data());
}

// Stricter than Invoke: the count must match exactly, so a surplus argument is refused here.
bool MethodInfo::Accepts(std::span<const Any> arguments) const {
    return std::ranges::equal(arguments, parameters,
                              [](const Any& argument, const ValueType* type) { return argument.Fits(*type); });
}

TypeInfo::TypeInfo(const std::type_info& id) : id(id), name(ShortTypeName(id)), fullName(FullTypeName(id)) {}

const TypeInfo* TypeInfo::Base() const {
    const std::uint64_t generation = GetRegistry().generation;
    // The count starts at 1 and baseGeneration at 0, so the first call always searches. Null is
    // kept like any other result until another class is added.
    if (baseGeneration != generation) {
        base = NearestRegisteredBase(id);
        baseGeneration = generation;
    }
    return base;
}

bool TypeInfo::IsA(const std::type_info& baseOrInterface) const { return DerivesFrom(id, baseOrInterface); }

std::vector<const std::type_info*> TypeInfo::Interfaces() const {
    std::vector<const std::type_info*> found;
    CollectInterfaces(id, found);
    return found;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    return FindMember(this, &TypeInfo::fields, [&](const FieldInfo& field) { return field.name == fieldName; });
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view propertyName) const {
    return FindMember(this, &TypeInfo::properties,
                      [&](const PropertyInfo& property) { return property.name == propertyName; });
}

// Parameter types must be the same, without conversions, except that all kinds of string are
// equal. An overload that doesn't match hides nothing, and the search goes on in the bases.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName,
                                       std::span<const ValueType* const> parameters) const {
    const auto same = [](const ValueType* a, const ValueType* b) {
        return a->id == b->id || (a->kind == ValueKind::String && b->kind == ValueKind::String);
    };
    return FindMember(this, &TypeInfo::methods, [&](const MethodInfo& method) {
        return method.name == methodName && std::ranges::equal(method.parameters, parameters, same);
    });
}

const MethodInfo* TypeInfo::FindMethod(const FunctionKey& key) const {
    return FindMember(this, &TypeInfo::methods, [&](const MethodInfo& method) { return method.key == key; });
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view methodName) const {
    std::vector<const MethodInfo*> found;
    FindMember(this, &TypeInfo::methods, [&](const MethodInfo& method) {
        if (method.name == methodName) found.push_back(&method);
        // Never a match, so that the search runs through every base.
        return false;
    });
    return found;
}

// Looks at this class level only, not at its bases.
void* TypeInfo::FindExtension(const std::type_info& data) const {
    for (const auto& [key, value] : extensions) {
        if (*key == data) return value.get();
    }
    return nullptr;
}

// The name is kept as a view and the codec by address, so both must outlive the entry.
void TypeInfo::AddField(std::string_view fieldName, const Codec& codec, void* (*address)(void*), RefMarker marker) {
    fields.push_back({fieldName, &codec, address, marker});
}

// A full name wins at once. Otherwise the name must be short and fit exactly one managed class:
// with only "shop::Button" registered, "Button" finds it but "ui::Button" gives null, and with a
// "ui::Button" too, "Button" alone is ambiguous and also gives null.
const TypeInfo* TypeInfo::Find(std::string_view typeName) {
    const std::size_t separator = typeName.rfind("::");
    const std::string_view shortName = separator == std::string_view::npos ? typeName : typeName.substr(separator + 2);
    const TypeInfo* candidate = nullptr;
    int candidates = 0;
    for (auto [it, end] = GetRegistry().byShortName.equal_range(shortName); it != end; ++it) {
        if (it->second->fullName == typeName) return it->second;
        // Records don't make a short name ambiguous; they are found by full name only.
        if (!it->second->IsA(typeid(Managed))) continue;
        candidate = it->second;
        ++candidates;
    }
    return candidates == 1 && shortName == typeName ? candidate : nullptr;
}

// Unlike Obtain, this never adds an entry.
const TypeInfo* TypeInfo::Find(const std::type_info& id) {
    const auto found = GetRegistry().byId.find(id);
    return found == GetRegistry().byId.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : GetRegistry().byShortName) all.push_back(type);
    return all;
}

TypeInfo& TypeInfo::Obtain(const std::type_info& id) {
    Registry& registry = GetRegistry();
    TypeInfo*& entry = registry.byId[id];
    if (!entry) {
        // Outdates every cached base, since the new class may stand between two known ones.
        ++registry.generation;
        entry = &registry.types.emplace_back(id);
        // Listed only once the entry is in its final place, as the key is a view into its name.
        registry.byShortName.emplace(entry->name, entry);
    }
    return *entry;
}

}  // namespace tarnex
