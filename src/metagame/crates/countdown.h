#pragma once

#include "utilities/timers.h"

namespace tarnex {

class ContentId;
class LocalizedTextSetter;

/// Changes to minutes and seconds below one hour, and back to hours only from two on.
void ShowCountdown(const Ref<LocalizedTextSetter>& text, HoursMinutesSeconds left, const Ref<ContentId>& hoursMinutes,
                   const Ref<ContentId>& minutesSeconds);

}  // namespace tarnex
