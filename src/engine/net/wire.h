#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/math.h"

namespace tarnex {

class Object;
template <class T>
class Ref;

enum class Channel { Reliable = 0, Unreliable = 1 };

/// Builds a message. `Write` picks the encoding by type (docs/networking.md has the table); a record of your own needs
/// `void Serialize(NetWriter&) const`.
class NetWriter {
public:
    template <class... Values>
    void Write(const Values&... values) {
        (Put(values), ...);
    }

    void Byte(std::uint8_t value) { bytes.push_back(value); }
    void UInt16(std::uint16_t value) { Fixed(value, 2); }
    void Int32(std::int32_t value) { Fixed(static_cast<std::uint32_t>(value), 4); }
    void Packed(std::uint32_t value);
    void Append(std::span<const std::uint8_t> more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    void Clear() { bytes.clear(); }

private:
    void Fixed(std::uint32_t value, int size);
    void Count(std::size_t count);
    void Text(std::string_view text);

    void Put(float value);
    void Put(Vec2 value);
    void Put(const Vec3& value);
    void Put(const Quat& value);
    void Put(const Ref<Object>& object);

    template <class T>
    void Put(const std::vector<T>& items) {
        Count(items.size());
        for (const T& item : items) Put(item);
    }

    template <class T>
    void Put(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            Byte(value ? 1 : 0);
        } else if constexpr (std::is_enum_v<T>) {
            Int32(static_cast<std::int32_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) <= 4, "The wire has no 64-bit integers.");
            Packed(static_cast<std::uint32_t>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            Text(value);
        } else {
            value.Serialize(*this);
        }
    }

    std::vector<std::uint8_t> bytes;
};

/// Takes a message apart. It never throws or reads past the end: after a fault everything reads as zero and `Ok` is
/// false. A record of your own needs `void Deserialize(NetReader&)`.
class NetReader {
public:
    explicit NetReader(std::span<const std::uint8_t> bytes) : rest(bytes) {}

    template <class... Values>
    void Read(Values&... values) {
        (Get(values), ...);
    }

    std::uint8_t Byte() { return static_cast<std::uint8_t>(Fixed(1)); }
    std::uint16_t UInt16() { return static_cast<std::uint16_t>(Fixed(2)); }
    std::int32_t Int32() { return static_cast<std::int32_t>(Fixed(4)); }
    std::uint32_t Packed();
    std::span<const std::uint8_t> Take(std::size_t size);

    [[nodiscard]] bool Ok() const { return ok; }
    [[nodiscard]] std::size_t Remaining() const { return rest.size(); }
    /// Whether what was read is fit to act on.
    [[nodiscard]] bool Accepted() const { return ok && (!strict || rest.empty()); }
    /// For what clients send: left-over bytes, infinities and NaNs are faults too.
    void BeStrict() { strict = true; }

private:
    std::uint32_t Fixed(int size);
    std::size_t Count();
    void Reject();

    void Get(float& value);
    void Get(Vec2& value);
    void Get(Vec3& value);
    void Get(Quat& value);
    void Get(std::string& text);
    void Get(Ref<Object>& object);

    template <class T>
    void Get(std::vector<T>& items) {
        items.clear();
        for (std::size_t left = Count(); left > 0 && ok; --left) {
            T item{};
            Get(item);
            items.push_back(std::move(item));
        }
    }

    template <class T>
    void Get(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            value = Byte() != 0;
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(Int32());
        } else if constexpr (std::is_integral_v<T>) {
            value = static_cast<T>(Packed());
        } else {
            value.Deserialize(*this);
        }
    }

    std::span<const std::uint8_t> rest;
    bool ok = true;
    bool strict = false;
};

}  // namespace tarnex
