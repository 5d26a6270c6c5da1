/*
 * Shows an alert in a later frame and sends the pressed button back as a method call on a named
 * object. Both entry points pack their arguments into an Alert and start Ask as a coroutine, which
 * hands Show a callback that ends in Answer. Only the object's name is carried along, so the
 * object is looked up when the player answers.
 */
#include "platform/native_pop_up.h"

#include "base/log.h"

namespace tarnex {
namespace {

void Answer(const std::string& objectName, const std::string& function, int button) {
    // The index travels as text: button 1 arrives as "1", which equals NegativeFeedback.
    const std::array answer{Any(std::to_string(button))};
    const Ref<Object> receiver = Object::Find(objectName);
    Check(receiver, "There is no object " + objectName + " to take an alert's answer.");
    for (const Ref<Component>& component : receiver->GetComponents<Component>()) {
        const std::vector<const MethodInfo*> methods = component->GetType().FindMethods(function);
        // Each component that has the method is called, with the first match if there are several;
        // components without it are passed over.
        if (!methods.empty()) methods.front()->Invoke(component.Get(), answer);
    }
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references could dangle after the first wait.
Sequence Ask(NativePopUp::Alert alert, std::string objectName, std::string function) {
    // Even a Show that answers at once therefore does so after the caller has returned.
    co_await NextFrame();
    if (!NativePopUp::Show) {
        EngineLog::Warning("There is nothing to show the alert \"" + alert.title + "\".");
        co_return;
    }
    // The names are copied into the callback, since this coroutine may be gone when the answer
    // comes. `alert` is passed by reference, so Show must copy what it needs later.
    NativePopUp::Show(alert, [objectName, function](int button) { Answer(objectName, function, button); });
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
