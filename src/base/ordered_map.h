#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"

namespace tarnex {

/// A dictionary that iterates in the order its keys were added. Keys need only `==`.
/// Lookups are linear, so it is meant for up to a few hundred entries. As with a vector, adding or removing
/// an entry invalidates references to the others.
template <class Key, class Value>
class OrderedMap {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, const Key&>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> initial) {
        for (const auto& [key, value] : initial) Add(key, value);
    }

    /// Null when absent.
    const Value* Find(KeyView key) const {
        for (const value_type& entry : entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    Value* Find(KeyView key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
    bool Contains(KeyView key) const { return Find(key) != nullptr; }

    /// Throws when absent.
    const Value& At(KeyView key) const {
        const Value* value = Find(key);
        if (!value) Fail(Describe(key) + " is not in the dictionary");
        return *value;
    }
    Value& At(KeyView key) { return const_cast<Value&>(std::as_const(*this).At(key)); }

    Value Get(KeyView key, Value fallback = {}) const {
        const Value* value = Find(key);
        return value ? *value : std::move(fallback);
    }

    /// Adds a default value when absent.
    Value& operator[](KeyView key) {
        Value* value = Find(key);
        return value ? *value : entries.emplace_back(Key(key), Value()).second;
    }

    /// Throws when the key is already there.
    Value& Add(KeyView key, Value value) {
        if (Contains(key)) Fail(Describe(key) + " is already in the dictionary");
        return entries.emplace_back(Key(key), std::move(value)).second;
    }

    /// A key that is already there keeps its place.
    Value& Set(KeyView key, Value value) {
        if (Value* old = Find(key)) return *old = std::move(value);
        return entries.emplace_back(Key(key), std::move(value)).second;
    }

    bool Remove(KeyView key) {
        const auto found = std::find_if(begin(), end(), [&](const value_type& entry) { return entry.first == key; });
        if (found == end()) return false;
        entries.erase(found);
        return true;
    }

    /// Removes the entries for which `predicate(key, value)` holds, and says how many.
    template <class Predicate>
    std::size_t RemoveIf(Predicate predicate) {
        return std::erase_if(entries, [&](const value_type& entry) { return predicate(entry.first, entry.second); });
    }

    void Clear() { entries.clear(); }

    // Copies, so the dictionary may change while they are walked.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const value_type& entry : entries) keys.push_back(entry.first);
        return keys;
    }
    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const value_type& entry : entries) values.push_back(entry.second);
        return values;
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    /// Order counts.
    bool operator==(const OrderedMap&) const = default;

private:
    static std::string Describe(KeyView key) {
        if constexpr (std::is_same_v<Key, std::string>) {
            return "The key \"" + std::string(key) + "\"";
        } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
            return "The key " + std::to_string(static_cast<long long>(key));
        } else {
            return "The key";
        }
    }

    std::vector<value_type> entries;
};

}  // namespace tarnex
