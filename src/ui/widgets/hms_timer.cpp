/*
 * Drives a localized text from a time left or a fixed duration. StartTimer sets the end and
 * reports once; from then on OnFrame recomputes the time left, but rewrites the text and calls
 * back only when the whole seconds have changed. SetStaticTimer writes the text directly and
 * leaves the countdown's state alone.
 */
#include "ui/widgets/hms_timer.h"

#include "engine/canvas/ui_text.h"
#include "metagame_rules/host.h"

namespace tarnex {
namespace {

constexpr int kHoursInADay = 24;

}  // namespace

TARNEX_REGISTER(HMSTimer);

void HMSTimer::Describe(Type<HMSTimer>& type) {
    type.Field<&HMSTimer::textSetter>("textSetter")
        .Field<&HMSTimer::hoursId>("hoursId")
        .Field<&HMSTimer::minutesId>("minutesId")
        .Field<&HMSTimer::secondsId>("secondsId")
        .Field<&HMSTimer::daysHoursId>("daysHoursId")
        .Field<&HMSTimer::hoursMinutesId>("hoursMinutesId")
        .Field<&HMSTimer::minutesSecondsId>("minutesSecondsId")
        .Field<&HMSTimer::doWarningColor>("doWarningColor")
        .Field<&HMSTimer::warningColor>("warningColor")
        .Field<&HMSTimer::defaultColor>("defaultColor")
        .Field<&HMSTimer::doDays>("doDays");
}

void HMSTimer::StartTimer(std::int64_t newEndTime, Callback<HoursMinutesSeconds> newCallback) {
    endTime = newEndTime;
    callback = std::move(newCallback);
    // Forces the next frame to draw, even if the new timer has as many seconds left as were last
    // reported.
    showsCountdown = false;
    UpdateTimeLeft();
    callback(HMS);
}

void HMSTimer::UpdateTimeLeft() {
    // A moment already past gives zero, never a negative time.
    SecondsLeft = std::max<std::int64_t>(0, endTime - TarnexMetagame::TimeUtil::GetTime());
    HMS = ZBTimeUtil::GetHMSFromSeconds(SecondsLeft);
}

void HMSTimer::OnFrame() {
    // A negative end means that no countdown has been started.
    if (endTime < 0) return;
    UpdateTimeLeft();
    if (doWarningColor) textSetter->Text()->SetColor(HMS.Hours != 0 ? defaultColor : warningColor);
    // The exchange stores the new seconds while comparing them with the old, so each change is
    // seen just once.
    const bool changed = std::exchange(reportedSeconds, SecondsLeft) != SecondsLeft;
    if (changed || !showsCountdown) ShowCountdown();
    if (changed) callback(HMS);
}

void HMSTimer::ShowCountdown() {
    showsCountdown = true;
    const Ref<ContentId>& withinDay = HMS.Hours == 0 ? minutesSecondsId : hoursMinutesId;
    textSetter->SetContentId(doDays && HMS.Hours >= kHoursInADay ? daysHoursId : withinDay);
    textSetter->SetValue(PlaceholderId::Days, HMS.Hours / kHoursInADay);
    // For 30 hours this shows 1 day and 6 hours with doDays, and 30 hours without it.
    textSetter->SetValue(PlaceholderId::Hours, doDays ? HMS.Hours % kHoursInADay : HMS.Hours);
    textSetter->SetValue(PlaceholderId::Minutes, HMS.Minutes);
    textSetter->SetValue(PlaceholderId::Seconds, HMS.Seconds);
}

void HMSTimer::SetStaticTimer(std::int64_t duration) {
    const HoursMinutesSeconds time = ZBTimeUtil::GetHMSFromSeconds(duration);
    // The first unit that is not zero picks the text: 2 hours and 5 minutes uses hoursId, and a
    // duration of zero ends at secondsId.
    textSetter->SetContentId(time.Hours != 0 ? hoursId : time.Minutes != 0 ? minutesId : secondsId);
    textSetter->SetValue(PlaceholderId::Hours, time.Hours);
    textSetter->SetValue(PlaceholderId::Minutes, time.Minutes);
    textSetter->SetValue(PlaceholderId::Seconds, time.Seconds);
}

}  // namespace tarnex
