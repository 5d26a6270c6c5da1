#pragma once

#include "platform/native_pop_up.h"

namespace tarnex {

/// Shows a platform alert as the shared information dialog: its title, message and up to two buttons, the first gold
/// and the second dark. Nothing but a button closes it, and `answer` hears the pressed button's index once. The popup
/// manager sends the platform's alerts here, so that an open alert never holds up the frames.
void ShowNativeAlertAsDialog(const NativePopUp::Alert& alert, std::function<void(int)> answer);

}  // namespace tarnex
