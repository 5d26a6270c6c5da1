/*
 * Holds the list and the dictionary of the player's state, and the entry that wraps one piece of
 * user data. Adding or removing goes through `Change1`, which marks the collection dirty and lets
 * the change climb before the listeners of `OnChangedValue` get the event. A change inside an
 * element comes back through the listener that `Init` or `Add` put on it, and goes out as
 * `Modify`. Reading skips all of this, so it has to come before `Init`, which wires what was read.
 */
#pragma once

#include <algorithm>

#include "base/ordered_map.h"
#include "metagame_rules/model/dirty_value.h"

namespace tarnex::TarnexMetagame {

enum class CollectionEvent { Add = 0, Remove = 1, Modify = 2 };

/// `Modify` doesn't say which element changed: its `Value` is null.
template <class T>
struct ArrayEvent {
    CollectionEvent Type;
    std::shared_ptr<T> Value;
};

template <class T>
struct DictEvent {
    CollectionEvent Type;
    // Empty for `Modify`, since `ChildModified` can't tell which entry called it.
    std::string Key;
    std::shared_ptr<T> Value;
};

/// Elements are shared, so that a screen can hold one that has left the list. Leaving drops its `OnChanged` listeners.
template <class T>
class DirtyArray : public DirtyValue1<ArrayEvent<T>> {
public:
    using Elements = std::vector<std::shared_ptr<T>>;

    // An element may outlive the list, and its listener holds the list's address.
    ~DirtyArray() override { Release(); }

    [[nodiscard]] const Elements& GetAll() const { return list; }
    [[nodiscard]] int Count() const { return static_cast<int>(list.size()); }
    /// Throws when out of range.
    [[nodiscard]] T& Get(int index) const { return *At(list, index); }
    /// The first element that `matches`, or null.
    template <class Predicate>
    [[nodiscard]] std::shared_ptr<T> Find(Predicate matches) const {
        const auto found = std::ranges::find_if(list, [&](const auto& element) { return matches(*element); });
        return found == list.end() ? nullptr : *found;
    }

    // `Init` wires only what lies below the element. The list itself listens last, so a handler of
    // the `Add` event that changes the element doesn't cause a `Modify` as well.
    T& Add(std::shared_ptr<T> value) {
        Check(value, "Can't add nothing to a list");
        value->Added = true;
        value->Init();
        list.push_back(value);
        this->Change1({CollectionEvent::Add, value});
        this->Listen(*value);
        return *value;
    }

    // Compares pointers, not contents, and does nothing for a stranger. Taking the pointer by
    // value keeps the element alive even when the caller passes a reference into this list.
    void Remove(std::shared_ptr<T> value) {
        if (std::erase(list, value) > 0) AnnounceRemoval(value);
    }

    /// The list is already empty when the removals are announced.
    void Clear() {
        Release();
        // The elements move into a temporary, so a handler that adds to the list can't disturb the
        // loop.
        for (const auto& value : std::exchange(list, {})) AnnounceRemoval(value);
    }

    /// Replaces the elements without announcing or wiring anything.
    void CloneArray(Elements elements) {
        Release();
        list = std::move(elements);
    }

    void Read(const Json& json, Form form) override {
        const Json& items = DirtyValue::Unwrap(json, form, "list");
        if (items.IsNull()) return;
        // Filled aside, so that an element that fails to read leaves the old list in place.
        Elements elements;
        for (const Json& item : items.Items()) elements.emplace_back(std::make_shared<T>())->Read(item, form);
        CloneArray(std::move(elements));
    }

    [[nodiscard]] Json Write(Form form) const override {
        // Starts as an array, so an empty list is written as `[]` and not as null, which `Read`
        // would take for absent.
        Json items = Json::Array();
        for (const auto& value : list) items.Push(value->Write(form));
        return DirtyValue::Wrap(std::move(items), form, "list");
    }

private:
    std::vector<DirtyValue*> Children() override {
        std::vector<DirtyValue*> children;
        for (const auto& value : list) children.push_back(value.get());
        return children;
    }

    void ChildModified() override { this->Change1({CollectionEvent::Modify}); }

    void AnnounceRemoval(const std::shared_ptr<T>& value) {
        this->Change1({CollectionEvent::Remove, value});
        // The list's own listener goes here too, which is why `Remove` needs no `StopListening`.
        value->OnChanged.Clear();
    }

    void Release() {
        for (const auto& value : list) this->StopListening(*value);
    }

    // Must hold no null, as the loops here dereference without a test. `Add` checks for it; a
    // caller of `CloneArray` has to see to it.
    Elements list;
};

/// Keyed by text, in the order of adding.
template <class T>
class DirtyDict : public DirtyValue1<DictEvent<T>> {
public:
    using Entries = OrderedMap<std::string, std::shared_ptr<T>>;

    ~DirtyDict() override {
        for (const auto& [key, value] : dict) this->StopListening(*value);
    }

    [[nodiscard]] const Entries& GetAll() const { return dict; }
    [[nodiscard]] bool Contains(std::string_view key) const { return dict.Contains(key); }
    /// Throws when absent.
    [[nodiscard]] T& Get(std::string_view key) const { return *dict.At(key); }

    /// Throws when the key is taken.
    T& Add(const std::string& key, std::shared_ptr<T> value) {
        Check(value, "Can't add nothing to a dictionary");
        value->Added = true;
        value->Init();
        // A taken key throws here, before the event and before the dictionary listens to the
        // value.
        dict.Add(key, value);
        this->Change1({CollectionEvent::Add, key, value});
        this->Listen(*value);
        return *value;
    }

    // Unlike in `DirtyArray`, removing what isn't there throws, from `At`. The copies of key and
    // value last until the event is over, whatever `dict` has let go.
    void Remove(std::string key) {
        const auto value = dict.At(key);
        dict.Remove(key);
        AnnounceRemoval(key, value);
    }

    /// The dictionary is still whole while the removals are announced.
    void Clear() {
        // Loops over a copy, so handlers may change `dict` meanwhile.
        for (const auto& [key, value] : Entries(dict)) AnnounceRemoval(key, value);
        dict.Clear();
    }

    void Read(const Json& json, Form form) override {
        const Json& entries = DirtyValue::Unwrap(json, form, "dict");
        if (entries.IsNull()) return;
        dict.Clear();
        // Goes around `Add`, so entries that are read don't count as `Added`.
        for (const auto& [key, entry] : entries.Members()) dict.Add(key, std::make_shared<T>())->Read(entry, form);
    }

    [[nodiscard]] Json Write(Form form) const override {
        Json entries = Json::Object();
        for (const auto& [key, value] : dict) entries.Set(key, value->Write(form));
        return DirtyValue::Wrap(std::move(entries), form, "dict");
    }

private:
    std::vector<DirtyValue*> Children() override {
        std::vector<DirtyValue*> children;
        for (const auto& [key, value] : dict) children.push_back(value.get());
        return children;
    }

    void ChildModified() override { this->Change1({CollectionEvent::Modify}); }

    void AnnounceRemoval(const std::string& key, const std::shared_ptr<T>& value) {
        this->Change1({CollectionEvent::Remove, key, value});
        value->OnChanged.Clear();
    }

    Entries dict;
};

/// One entry of the backend's read-only user data. In the stored form its "Value" is a text that holds JSON.
class UserDataEntry : public DirtyValue {
public:
    void Read(const Json& json, Form form) override;
    [[nodiscard]] Json Write(Form form) const override;

    std::string LastUpdated;
    std::string Permission;

private:
    virtual DirtyValue& Content() = 0;
    std::vector<DirtyValue*> Children() override { return {&Content()}; }
};

template <class T>
class UserData : public UserDataEntry {
public:
    T Value;

private:
    DirtyValue& Content() override { return Value; }
};

template <class T>
using UserDataArray = UserData<DirtyArray<T>>;
template <class T>
using UserDataDict = UserData<DirtyDict<T>>;

}  // namespace tarnex::TarnexMetagame
