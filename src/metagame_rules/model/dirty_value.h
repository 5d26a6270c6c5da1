#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "metagame_rules/event.h"

namespace tarnex::TarnexMetagame {

/// The two JSON shapes of the player's state.
enum class Form {
    Stored,  ///< What the backend keeps: bare values, as in `5` and `["a"]`.
    Wire,    ///< What the client gets: `{"value": 5}` and `{"list": [{"value": "a"}]}`.
};

/// A node of the player's state. Once `Init` has run on the root, every change climbs to it through `OnChanged`.
/// Listeners hold the node's address, so a node is neither copied nor moved.
class DirtyValue {
public:
    virtual ~DirtyValue() = default;

    /// Wires the subtree. Call it once, on the root, after reading.
    virtual void Init();

    /// Fills a node that is not wired yet, without events. What is absent or null keeps its default.
    virtual void Read(const Json& json, Form form) = 0;
    [[nodiscard]] virtual Json Write(Form form) const = 0;

    void Clone(const Json& raw) { Read(raw, Form::Stored); }
    [[nodiscard]] Json AsSerializable() const { return Write(Form::Stored); }

    Event0 OnChanged;
    bool Dirty = false;
    /// Joined a collection after that was read.
    bool Added = false;

protected:
    virtual std::vector<DirtyValue*> Children() { return {}; }
    virtual void ChildModified() { Change(); }
    void Change();
    void Listen(DirtyValue& child);
    void StopListening(DirtyValue& child);

    /// On the wire, a leaf or a collection is an object with the one member `name`.
    static const Json& Unwrap(const Json& json, Form form, std::string_view name);
    static Json Wrap(Json bare, Form form, std::string_view name);
};

template <class T>
class DirtyValue1 : public DirtyValue {
public:
    Event1<T> OnChangedValue;

protected:
    void Change1(const T& value) {
        Change();
        OnChangedValue.Invoke(value);
    }
};

/// Setters fire even when the value stays the same. Integer arithmetic throws rather than wrap.
template <class T>
class DNumber : public DirtyValue1<T> {
public:
    explicit DNumber(T initial = 0) : value(initial), originalValue(initial) {}

    [[nodiscard]] T Value() const { return value; }
    [[nodiscard]] T Get() const { return value; }
    /// The change since it was built. A value from the wire counts from 0, which the crate reveal relies on.
    [[nodiscard]] T Delta() const;

    void Set(T newValue);
    void Add(T amount);
    void Subtract(T amount);
    /// For a local copy that the owner of the value changes too: no change is marked and no event fires.
    void SetQuietly(T newValue) { value = newValue; }

    void Read(const Json& json, Form form) override;
    [[nodiscard]] Json Write(Form form) const override;

    /// The new value and the difference.
    Event2<T, T> OnChangedDelta;

private:
    T value;
    T originalValue;
};

extern template class DNumber<int>;
extern template class DNumber<std::int64_t>;
extern template class DNumber<float>;

using DLong = DNumber<std::int64_t>;
using DFloat = DNumber<float>;

class DInt : public DNumber<int> {
public:
    using DNumber::DNumber;

    /// `reason` and `data` (an object) only matter for a tracked value.
    void Set(int newValue, std::string_view reason = {}, Json data = {});
    void Add(int amount, std::string_view reason = {}, Json data = {});
    void Subtract(int amount, std::string_view reason = {}, Json data = {});

    /// From now on the backend demands a reason for each change and posts it as the event `name`.
    void EnableTracking(std::string name) { trackingName = std::move(name); }

private:
    std::optional<std::string> trackingName;
};

/// A text that may be null. Null reads as the empty text everywhere but in `IsNull` and in JSON.
class DString : public DirtyValue1<std::string> {
public:
    DString() = default;
    explicit DString(std::string initial) : value(std::move(initial)), null(false) {}

    [[nodiscard]] const std::string& Value() const { return value; }
    [[nodiscard]] const std::string& Get() const { return value; }
    [[nodiscard]] bool IsNull() const { return null; }
    void Set(const std::optional<std::string>& newValue);

    void Read(const Json& json, Form form) override;
    [[nodiscard]] Json Write(Form form) const override;

private:
    std::string value;
    bool null = true;
};

class DBool : public DirtyValue1<bool> {
public:
    explicit DBool(bool initial = false) : value(initial) {}

    [[nodiscard]] bool Value() const { return value; }
    void Set(bool newValue);

    void Read(const Json& json, Form form) override;
    [[nodiscard]] Json Write(Form form) const override;

private:
    bool value;
};

/// A node with named members, listed once for reading, writing and wiring.
class DirtyRecord : public DirtyValue {
public:
    void Read(const Json& json, Form form) override;
    [[nodiscard]] Json Write(Form form) const override;

    /// A member that is itself a node. A silent one's changes don't reach this record.
    struct Node {
        std::string_view name;
        DirtyValue* value;
        bool silent;
    };
    /// The members that are nodes, in the order of the stored form; the others are plain values.
    [[nodiscard]] std::vector<Node> Nodes();

protected:
    enum class Wiring { Wired, Silent };
    struct Member {
        std::string_view name;
        std::variant<DirtyValue*, int*, bool*, std::string*> target;
        Wiring wiring = Wiring::Wired;
    };

    virtual std::vector<Member> Members() = 0;
    std::vector<DirtyValue*> Children() override;
};

}  // namespace tarnex::TarnexMetagame
