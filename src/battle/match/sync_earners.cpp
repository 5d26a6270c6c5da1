/*
 * Moves a number on by a rate every frame, on the server and on clients alike, and fires events as
 * it changes. On the server the rate is the sum of the registered earners: adding or removing one
 * sums them again, sends the number and rate, and applies both locally through `ForceUpdate`. A
 * client applies the received pair through the same method, then carries on by itself until the
 * next one.
 */
#include "battle/match/sync_earners.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/match/player_spawner.h"

namespace tarnex {
namespace {

constexpr float kNoticeableChange = 0.0001F;

/// Saturates, since a value from the wire may be far outside what an int holds.
int WholePart(float number) {
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (std::isnan(number)) return 0;
    // Floor rounds down below zero too: -0.5 gives -1. The clamp works in double because a float
    // can't hold INT_MAX exactly.
    return static_cast<int>(std::clamp<double>(std::floor(number), INT_MIN, INT_MAX));
}

}  // namespace

TARNEX_REGISTER(SyncEarners);

void SyncEarners::Describe(Type<SyncEarners>& type) {
    type.Field<&SyncEarners::IntValueUpdate>("IntValueUpdate")
        .Field<&SyncEarners::ValueUpdate>("ValueUpdate")
        .Field<&SyncEarners::ValueDeltaUpdate>("ValueDeltaUpdate")
        .Field<&SyncEarners::updateMethod>("updateMethod")
        .Field<&SyncEarners::updateTime>("updateTime");
    Networked(type).Rpc<&SyncEarners::RpcUpdate>("RpcUpdate", 2465453970).Synced<&SyncEarners::earning>();
}

void SyncEarners::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Depend<PlayerSpawner>(this, [this](const Ref<PlayerSpawner>& spawner) {
        spawner->OnPlayerReconnected += {this, &SyncEarners::SendUpdate};
    });
}

void SyncEarners::OnFrame() {
    const float change = Advance();
    const bool changed = std::abs(change) > kNoticeableChange;
    if (changed) {
        ValueUpdate.Invoke(value);
        ValueDeltaUpdate.Invoke(change);
    }
    // Tested apart from `changed`, so that a drift too slow to be noticeable in one frame still
    // reports its whole steps, as does a number stored by an unforced `SetValue`.
    if (WholePart(value) != intValue) {
        intValue = WholePart(value);
        IntValueUpdate.Invoke(intValue);
        if (updateMethod == UpdateMethod::PerIntUpdate) SendUpdate();
    }
    if (changed && updateMethod == UpdateMethod::OverTime) {
        timer += Time::Delta();
        if (timer >= updateTime) {
            // Keeps the remainder: with an `updateTime` of 5, a timer of 5.02 goes on from 0.02.
            timer -= updateTime;
            SendUpdate();
        }
    }
}

float SyncEarners::Advance() {
    float change = earning ? increment * Time::Delta() : 0;
    value += change;
    // With a maximum of 10, a value of 9.9 and a step of 0.2, the excess is 0.1: it is added to
    // `wasted`, and the reported change shrinks to 0.1. Below the minimum the excess is negative,
    // which shortens the drain but wastes nothing.
    const float inRange = ClampToRange(value);
    const float excess = value - inRange;
    if (excess > 0) wasted += excess;
    if (std::abs(excess) > kNoticeableChange) change -= excess;
    value = inRange;
    return change;
}

void SyncEarners::SetRange(float newMin, float newMax) {
    min = newMin;
    max = newMax;
    // Until this is set, the initial range of 0 to 0 isn't applied.
    clamped = true;
}

float SyncEarners::ClampToRange(float number) const { return clamped ? std::max(min, std::min(number, max)) : number; }

void SyncEarners::SetValue(float number, bool forceUpdate) {
    value = ClampToRange(number);
    if (number > value) wasted += number - value;
    if (!forceUpdate || !NetServer::Active()) return;
    SendUpdate();
    ForceUpdate(value, increment);
}

void SyncEarners::ForceUpdate(float number, float inc) {
    const float previous = std::exchange(value, number);
    increment = inc;
    intValue = WholePart(number);
    ValueUpdate.Invoke(value);
    ValueDeltaUpdate.Invoke(number - previous);
    IntValueUpdate.Invoke(intValue);
}

SyncEarners::EarnerPtr SyncEarners::Register(float perSecond, bool permenant) {
    if (!NetServer::Active()) return nullptr;
    const EarnerPtr earner = earners.emplace_back(std::make_shared<Earner>(perSecond, permenant, this));
    RecalculateIncrement();
    return earner;
}

void SyncEarners::Destroy(const EarnerPtr& earner) {
    // The copy matters: `earner` may refer to an element of `earners`, which the erasure moves or
    // destroys while it is still comparing.
    std::erase(earners, EarnerPtr(earner));
    RecalculateIncrement();
}

void SyncEarners::PurgeEarners() {
    std::erase_if(earners, [](const EarnerPtr& earner) { return !earner->Permenant; });
    RecalculateIncrement();
}

void SyncEarners::DestroyEarnerAfterTime(EarnerPtr earner, float time, Callback<> callback) {
    StartSequence(DestroyEarnerLater(std::move(earner), time, std::move(callback)));
}

Sequence SyncEarners::DestroyEarnerLater(EarnerPtr earner, float time, Callback<> callback) {
    co_await Seconds(time);
    if (earner) Destroy(earner);
    callback();
}

void SyncEarners::RecalculateIncrement() {
    // A client has no earners to add up: its rate is the one that the server sent.
    if (!NetServer::Active()) return;
    increment = 0;
    for (const EarnerPtr& earner : earners) increment += earner->Value;
    SendUpdate();
    ForceUpdate(value, increment);
}

void SyncEarners::SendUpdate() {
    if (NetServer::Active()) Send<&SyncEarners::RpcUpdate>(value, increment);
}

void SyncEarners::RpcUpdate(float number, float inc) { ForceUpdate(number, inc); }

}  // namespace tarnex
