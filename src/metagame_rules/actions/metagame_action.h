#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "metagame_rules/host.h"

namespace tarnex::TarnexMetagame {

struct MatchOutcomeStatEffect;

/// One change that a player makes. The client applies it at once and the backend again later; both take `TimeStamp`
/// as "now", so they reach the same result.
class MetagameAction {
public:
    virtual ~MetagameAction() = default;

    /// Builds one of the actions that a client may send. Throws on any other type, and on a field of the wrong type or
    /// range. An absent field keeps its default.
    static std::shared_ptr<MetagameAction> FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;

    /// The empty text on success, otherwise why it was refused.
    virtual std::string Execute(Player& player) = 0;

    /// Unix seconds.
    int TimeStamp = 0;
    /// The class's name.
    std::string Type;

protected:
    struct Field {
        std::string_view name;
        std::variant<int*, bool*, std::string*, std::optional<std::string>*, MatchOutcomeStatEffect*> target;
    };

    explicit MetagameAction(std::string type) : Type(std::move(type)) {}
    /// What travels beside the stamp and the type.
    virtual std::vector<Field> Fields() { return {}; }
    void ReadFields(const Json& json);
};

using ActionList = std::vector<std::shared_ptr<MetagameAction>>;

/// The parameter of "applyActions".
struct ActionQueue : CloudScriptRequest {
    ActionQueue(int id, ActionList actions) : ID(id), Actions(std::move(actions)) {}

    [[nodiscard]] Json ToJson() const override;

    /// The batch number.
    int ID;
    ActionList Actions;
};

}  // namespace tarnex::TarnexMetagame
