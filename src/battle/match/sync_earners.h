#pragma once

#include <memory>
#include <vector>

#include "events/serializable_event.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

/// A networked number that changes at a rate made of contributions. Every peer advances it by itself, so the server
/// only has to speak when the rate changes, and now and then against drift.
class SyncEarners : public ZBNetworkBehaviour {
public:
    enum class UpdateMethod { OverTime = 0, PerIntUpdate = 1 };

    struct Earner {
        /// Per second; a negative one drains.
        float Value = 0;
        /// Survives `PurgeEarners`.
        bool Permenant = false;
        Ref<SyncEarners> Parent;
    };
    using EarnerPtr = std::shared_ptr<Earner>;

    static void Describe(Type<SyncEarners>& type);

    [[nodiscard]] float Value() const { return value; }
    /// The sum of the earners, per second.
    [[nodiscard]] float Increment() const { return increment; }
    /// All that was cut off above the maximum.
    [[nodiscard]] float Wasted() const { return wasted; }

    void SetRange(float newMin, float newMax);
    [[nodiscard]] float ClampToRange(float number) const;
    /// Only a forced update on the server is sent and fires the events.
    void SetValue(float number, bool forceUpdate = false);
    /// Takes a number and rate as the truth.
    void ForceUpdate(float number, float inc);

    /// None on any peer but the server.
    EarnerPtr Register(float perSecond, bool permenant = false);
    void Destroy(const EarnerPtr& earner);
    void PurgeEarners();
    void DestroyEarnerAfterTime(EarnerPtr earner, float time, Callback<> callback = {});

    void SetEarning(bool isEarning) { earning = isEarning; }
    [[nodiscard]] bool GetEarning() const { return earning; }

    /// The whole part of the number.
    IntEvent IntValueUpdate;
    FloatEvent ValueUpdate;
    FloatEvent ValueDeltaUpdate;

protected:
    void OnCreate() override;

private:
    void OnFrame() override;
    void RpcUpdate(float number, float inc);

    /// Moves the number by one frame, and gives the change.
    float Advance();
    void SendUpdate();
    void RecalculateIncrement();
    Sequence DestroyEarnerLater(EarnerPtr earner, float time, Callback<> callback);

    UpdateMethod updateMethod = UpdateMethod::OverTime;
    float updateTime = 5;
    float value = 0;
    float increment = 0;
    int intValue = 0;
    float wasted = 0;
    bool clamped = false;
    float max = 0;
    float min = 0;
    std::vector<EarnerPtr> earners;
    float timer = 0;
    bool earning = true;
};
TARNEX_ENUM(SyncEarners::UpdateMethod, OverTime, PerIntUpdate);

}  // namespace tarnex
