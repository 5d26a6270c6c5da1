#pragma once

#include "engine/scene/scene.h"

namespace tarnex {

/// The platform's own alert. The answer arrives in a later frame, as a call of the named method on the components of
/// the named object, which must keep its name until then.
class NativePopUp {
public:
    static constexpr const char* PositiveFeedback = "0";
    static constexpr const char* NegativeFeedback = "1";
    static constexpr const char* NeutralFeedback = "2";

    struct Alert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    /// Shows an alert without holding up the frames, and calls `answer` with the index of the pressed button when the
    /// player answers. The interface sets it; without it an alert is only logged.
    static inline std::function<void(const Alert& alert, std::function<void(int)> answer)> Show;

    static void CallAlertWithSingleButton(std::string title, std::string message, std::string button,
                                          const Object& callbackObject, std::string callbackFunction);
    static void CallAlertWithMultipleButtons(std::string title, std::string message, std::string positiveButton,
                                             std::string negativeButton, const Object& callbackObject,
                                             std::string callbackFunction);
};

}  // namespace tarnex
