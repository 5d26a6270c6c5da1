#pragma once

#include "localization/localized_text_setter.h"
#include "utilities/timers.h"

namespace tarnex {

/// Counts down to a moment of the server's clock, or shows a fixed duration.
class HMSTimer : public ZBBehaviour {
public:
    static void Describe(Type<HMSTimer>& type);

    /// The callback is told now, and at every change of the shown value.
    void StartTimer(std::int64_t newEndTime, Callback<HoursMinutesSeconds> newCallback = {});
    /// Shows only the largest unit. A running countdown goes on.
    void SetStaticTimer(std::int64_t duration);

    HoursMinutesSeconds HMS;
    std::int64_t SecondsLeft = 0;

private:
    void OnFrame() override;
    void UpdateTimeLeft();
    void ShowCountdown();

    Ref<LocalizedTextSetter> textSetter;
    Ref<ContentId> hoursId;
    Ref<ContentId> minutesId;
    Ref<ContentId> secondsId;
    Ref<ContentId> daysHoursId;
    Ref<ContentId> hoursMinutesId;
    Ref<ContentId> minutesSecondsId;
    /// For the last hour.
    bool doWarningColor = true;
    Color warningColor = Color::Red();
    Color defaultColor = Color::White();
    bool doDays = false;

    std::int64_t endTime = -1;
    Callback<HoursMinutesSeconds> callback;
    std::int64_t reportedSeconds = 0;
    bool showsCountdown = false;
};

}  // namespace tarnex
