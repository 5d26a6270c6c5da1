/*
 * Writes the time left into a localized text, where the text's current content id serves as the
 * memory of which format is showing.
 */
#include "metagame/crates/countdown.h"

#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"

namespace tarnex {

void ShowCountdown(const Ref<LocalizedTextSetter>& text, HoursMinutesSeconds left, const Ref<ContentId>& hoursMinutes,
                   const Ref<ContentId>& minutesSeconds) {
    // From 1:00:00 to 1:59:59 the present format stays: a countdown from 2:00:00 shows hours down
    // to 1:00:00 and changes at 0:59:59.
    const bool inMinutes = left.Hours < 1 || (left.Hours == 1 && text->GetContentId() == minutesSeconds);
    text->SetContentId(inMinutes ? minutesSeconds : hoursMinutes);
    text->SetValue(PlaceholderId::Hours, left.Hours);
    text->SetValue(PlaceholderId::Minutes, left.Minutes);
    text->SetValue(PlaceholderId::Seconds, left.Seconds);
}

}  // namespace tarnex
