#include "platform/native_pop_up.h"

#include "base/log.h"

namespace tarnex {
namespace {

Sequence Ask(NativePopUp::Alert alert, std::string objectName, std::string function) {
    co_await NextFrame();
    if (!NativePopUp::Show) {
        EngineLog::Warning("There is no window for the alert \"" + alert.title + "\".");
        co_return;
    }
    const std::array answer{Any(std::to_string(NativePopUp::Show(alert)))};
    const Ref<Object> receiver = Object::Find(objectName);
    Check(receiver, "There is no object " + objectName + " to take an alert's answer.");
    for (const Ref<Component>& component : receiver->GetComponents<Component>()) {
        const std::vector<const MethodInfo*> methods = component->GetType().FindMethods(function);
        if (!methods.empty()) methods.front()->Invoke(component.Get(), answer);
    }
}

}  // namespace

void NativePopUp::CallAlertWithSingleButton(std::string title, std::string message, std::string button,
                                            const Object& callbackObject, std::string callbackFunction) {
    StartUnhosted(Ask({std::move(title), std::move(message), {std::move(button)}}, callbackObject.Name(),
                      std::move(callbackFunction)));
}

void NativePopUp::CallAlertWithMultipleButtons(std::string title, std::string message, std::string positiveButton,
                                               std::string negativeButton, const Object& callbackObject,
                                               std::string callbackFunction) {
    StartUnhosted(Ask({std::move(title), std::move(message), {std::move(positiveButton), std::move(negativeButton)}},
                      callbackObject.Name(), std::move(callbackFunction)));
}

}  // namespace tarnex
