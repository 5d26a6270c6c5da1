/*
 * Templates that look up, search, reorder and draw at random from lists and maps. FindValue
 * carries the map lookups: VGet turns its null into an exception, GetOrNull into a default value.
 * The searches by selected value share SelectedEquals, so they treat null alike. Weighted draws
 * come in two forms: WeightedSelectionIndex takes the sum from its caller, while WeightedList
 * keeps its own as items are added.
 */
#pragma once

#include <ranges>

#include "foundation/extensions.h"
#include "foundation/zb_log.h"

namespace tarnex {

/// The value under `key` in a standard map or an OrderedMap, or null.
template <class Dictionary, class Key>
[[nodiscard]] auto* FindValue(Dictionary& dict, const Key& key) {
    if constexpr (requires { dict.Find(key); }) {
        return dict.Find(key);
    } else {
        const auto found = dict.find(key);
        return found == dict.end() ? nullptr : &found->second;
    }
}

/// Throws, naming the key and the reason, when it is missing.
template <class Dictionary, class Key>
[[nodiscard]] auto& VGet(Dictionary& dict, const Key& key, std::optional<std::string_view> errorReason = {}) {
    if (auto* value = FindValue(dict, key)) return *value;
    // A null key gets its own message here, before TextOf has to describe it.
    if constexpr (kIsRef<Key>) Check(key, "NULL");
    Fail("'" + TextOf(key) + "'" + (errorReason ? ". CONTEXT: " + std::string(*errorReason) : ""));
}

// Returns a copy. A missing key gives a value-initialised result, which for int values looks the
// same as a stored 0.
template <class Dictionary, class Key>
[[nodiscard]] auto GetOrNull(const Dictionary& dict, const Key& key) {
    const auto* value = FindValue(dict, key);
    return value ? *value : std::remove_cvref_t<decltype(*value)>{};
}

template <class Dictionary, class Predicate>
[[nodiscard]] Dictionary WhereDict(const Dictionary& dict, Predicate accepts) {
    Dictionary kept;
    for (const auto& [key, value] : dict) {
        if (accepts(value)) kept[key] = value;
    }
    return kept;
}

/// -1 when there is none.
template <class Range, class Predicate>
[[nodiscard]] int FindIndex(const Range& items, Predicate accepts) {
    const auto found = std::ranges::find_if(items, accepts);
    return found == std::ranges::end(items) ? -1 : static_cast<int>(std::distance(std::ranges::begin(items), found));
}

/// The first with the greatest score; the default value for an empty range.
template <class Range, class Score>
[[nodiscard]] auto FindHighest(const Range& items, Score score) {
    std::ranges::range_value_t<Range> best{};
    float bestScore = -kInfinity;
    for (const auto& item : items) {
        // The strict comparison keeps the earliest of equals: scores 2, 5, 5 give the second item.
        // A NaN score never wins.
        if (const float value = score(item); value > bestScore) {
            best = item;
            bestScore = value;
        }
    }
    return best;
}

/// The first with the smallest score. Throws for an empty list.
template <class T, class Score>
[[nodiscard]] const T& Min(const std::vector<T>& items, Score score) {
    // For an empty list min_element returns the end, so At is asked for index 0 of nothing. The
    // result refers into the list.
    return At(items, std::ranges::min_element(items, {}, score) - items.begin());
}

/// The test behind the searches below. Null elements and null selected values never match.
template <class Selector, class Value>
[[nodiscard]] auto SelectedEquals(Selector selector, const Value& compare) {
    // compare is held by reference, so the predicate must not outlive the value it was built from.
    return [selector, &compare](const auto& item) {
        const auto isNull = [](const auto& value) {
            // Types without a member operator->, raw pointers included, are never taken for null.
            if constexpr (requires { value.operator->(); }) return !value;
            return false;
        };
        if (isNull(item)) return false;
        const auto& selected = std::invoke(selector, item);
        return !isNull(selected) && selected == compare;
    };
}

template <class Range, class Selector, class Value>
[[nodiscard]] int ZBIndexOf(const Range& items, Selector selector, const Value& compare) {
    return FindIndex(items, SelectedEquals(selector, compare));
}

template <class Range, class Selector, class Value>
[[nodiscard]] bool ZBAny(const Range& items, Selector selector, const Value& compare) {
    return ZBIndexOf(items, selector, compare) >= 0;
}

/// The default value when there is none.
template <class Range, class Selector, class Value>
[[nodiscard]] auto ZBFirst(const Range& items, Selector selector, const Value& compare) {
    const auto found = std::ranges::find_if(items, SelectedEquals(selector, compare));
    return found == std::ranges::end(items) ? std::ranges::range_value_t<Range>{} : *found;
}

// compare is a copy, so a caller may pass a value that lives inside the list: erase_if moves
// elements about while the predicate still reads it.
template <class T, class Selector, class Value>
void ZBRemoveAll(std::vector<T>& items, Selector selector, Value compare) {
    std::erase_if(items, SelectedEquals(selector, compare));
}

/// Refills `output`, keeping its memory.
template <class Range, class T, class Selector>
void ZBSelect(const Range& items, std::vector<T>& output, Selector selector) {
    output.clear();
    for (const auto& item : items) output.push_back(std::invoke(selector, item));
}

template <class Container>
[[nodiscard]] bool OutOfRange(const Container& items, int index) {
    return index < 0 || index >= std::ssize(items);
}

/// The window [min, max) of a list, without a copy. Throws when it reaches outside.
template <class Container>
[[nodiscard]] auto Slice(Container& items, int min, int max) {
    // Equal bounds give an empty window; 1 and 4 give elements 1, 2 and 3. The span dangles once
    // the container reallocates.
    ZBLog::Assert(0 <= min && min <= max && max <= std::ssize(items), "The slice [%, %) is out of range", min, max);
    return std::span(items).subspan(min, max - min);
}

template <class T>
T Pop(std::vector<T>& items) {
    T last = std::move(At(items, std::ssize(items) - 1));
    items.pop_back();
    return last;
}

/// Moves the last element into the gap.
template <class T>
void UnorderedRemoveAt(std::vector<T>& items, int index) {
    T& gap = At(items, index);
    // Skips moving the last element onto itself, which could lose its value. Removing index 1 from
    // a, b, c, d leaves a, d, c.
    if (&gap != &items.back()) gap = std::move(items.back());
    items.pop_back();
}

/// Of the last occurrence, if there is one.
template <class T, class Value>
void UnorderedRemove(std::vector<T>& items, const Value& toRemove) {
    const auto found = std::find(items.rbegin(), items.rend(), toRemove);
    // Turns the reverse position into a forward index: for a match at index 2 of four, rend() -
    // found is 3, and one less is 2.
    if (found != items.rend()) UnorderedRemoveAt(items, static_cast<int>(items.rend() - found) - 1);
}

template <class Container>
[[nodiscard]] int GetIndexFrom01(const Container& items, float index01) {
    ZBLog::Assert(!std::empty(items), "An empty list has no index");
    // The product is cut, not rounded, so the last element needs an index01 of practically 1: with
    // five items, 0.99 * 4 = 3.96 gives 3.
    return TruncateToInt(Clamp01(index01) * static_cast<float>(std::size(items) - 1));
}

// type_identity_t keeps element out of deduction, so it converts to the list's type. The work is
// done on a copy of the list.
template <class T>
[[nodiscard]] std::vector<T> SlowArrayAdd(std::vector<T> items, std::type_identity_t<T> element) {
    items.push_back(std::move(element));
    return items;
}

template <class T>
void Shuffle(std::vector<T>& items) {
    // i + 1 keeps the element itself among the choices; without it some orders could never come
    // up.
    for (int i = 0; i < std::ssize(items); ++i) std::swap(items[i], items[Random::Range(0, i + 1)]);
}

template <class T>
[[nodiscard]] std::vector<T> ShuffleNew(std::vector<T> items) {
    Shuffle(items);
    return items;
}

/// Steps an index. False for an empty list, and at the end without `wrap`.
template <class Container>
bool Next(const Container& items, int& currentIndex, bool wrap) {
    if (std::empty(items)) return false;
    // An index of -1 steps to the first element. With three items, 2 becomes 3, which turns into 0
    // with wrap and back into 2 without.
    if (++currentIndex < std::ssize(items)) return true;
    currentIndex = wrap ? 0 : static_cast<int>(std::size(items)) - 1;
    return wrap;
}

template <class Container>
bool Prev(const Container& items, int& currentIndex, bool wrap) {
    if (std::empty(items)) return false;
    if (--currentIndex >= 0) return true;
    currentIndex = wrap ? static_cast<int>(std::size(items)) - 1 : 0;
    return wrap;
}

/// `weightSum` is an int or a float, and nothing checks that it is the sum.
template <class Container, class Weight, class WeightOf>
[[nodiscard]] int WeightedSelectionIndex(const Container& items, Weight weightSum, WeightOf weightOf) {
    Check(weightSum > 0, "WeightSum should be a positive value");
    Check(!std::empty(items), "Cannot perform selection on an empty collection");
    double remaining = weightSum * Random::Source().Unit();
    for (int i = 0; i < std::ssize(items); ++i) {
        // With weights 1 and 3, a sum of 4 and a draw of 0.5, remaining goes 2, 1, -2 and index 1
        // is chosen. An item of weight 0 never takes it below zero.
        remaining -= weightOf(items[i]);
        if (remaining < 0) return i;
    }
    // Reached when weightSum exceeds the real sum and the draw lands in the excess. A sum that is
    // too small goes unnoticed and favours early items.
    Fail("Weighted selection exceeded indexable range. Is your weightSum correct?");
}

template <class Container, class Weight, class WeightOf>
[[nodiscard]] const auto& WeightedSelection(const Container& items, Weight weightSum, WeightOf weightOf) {
    return items[WeightedSelectionIndex(items, weightSum, weightOf)];
}

template <class T>
struct WeightedItem {
    T Obj;
    float Weight = 0;
};

template <class T>
class WeightedList {
public:
    WeightedList() = default;
    explicit WeightedList(const std::vector<WeightedItem<T>>& items) { AddRange(items); }

    void Add(T obj, float weight) { Add({std::move(obj), weight}); }
    void Add(WeightedItem<T> item) {
        totalWeight += item.Weight;
        list.push_back(std::move(item));
    }
    void AddRange(const std::vector<WeightedItem<T>>& items) {
        for (const WeightedItem<T>& item : items) Add(item);
    }

    /// None for an empty list.
    [[nodiscard]] std::optional<T> TrySelect() const { return Pick(Random::Range(0.0f, totalWeight)); }
    [[nodiscard]] T SelectWithDefault(T fallback) const { return TrySelect().value_or(std::move(fallback)); }
    // Needs a list with items in it; TrySelect and SelectWithDefault also accept an empty one.
    [[nodiscard]] T Select() const {
        const float selection = Random::Range(0.0f, totalWeight);
        std::optional<T> chosen = Pick(selection);
        ZBLog::Assert(chosen.has_value(),
                      "Couldn't select value from WeightedList for some reason. selection was %, totalWeight was %",
                      selection, totalWeight);
        return *std::move(chosen);
    }

private:
    [[nodiscard]] std::optional<T> Pick(float selection) const {
        float sum = 0;
        for (const WeightedItem<T>& item : list) {
            sum += item.Weight;
            // With weights 1 and 3, a selection of 1 gives the first item and 1.5 the second.
            // Equality counts, so a selection of exactly totalWeight still finds an item.
            if (selection <= sum) return item.Obj;
        }
        return std::nullopt;
    }

    std::vector<WeightedItem<T>> list;
    // Added up in the same order as Pick adds the weights, so both arrive at the same float.
    // Whatever changes list must keep this in step.
    float totalWeight = 0;
};

class AllocationChecker {
public:
    /// Doubles a query's buffer that came back full, and says so.
    template <class T>
    static void NonAllocCheck(std::vector<T>& buffer, int numHits) {
        // A full buffer may have cut hits off. They are not recovered; the larger size serves the
        // next query, 16 slots becoming 32. The buffer must start with at least one slot, since
        // doubling zero gives zero.
        if (numHits != std::ssize(buffer)) return;
        ZBLog::LogError("NonAlloc returned % hits and NON_ALLOC_SIZE is %. Consider increasing it to avoid resizing.",
                        numHits, buffer.size());
        buffer.resize(buffer.size() * 2);
    }
};

}  // namespace tarnex
