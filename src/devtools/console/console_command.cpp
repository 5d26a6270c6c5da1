/*
 * Turns a console line into a command and carries it out on a scene object through reflection.
 * Parse cuts the line at spaces and fills the optional parts; Run then resolves them in order,
 * from object to component to method to field, and stops at the first one that can't be found.
 * Failures are logged where they arise and come back as false or an empty result, so callers pass
 * them on without a message of their own.
 */
#include "devtools/console/console_command.h"

#include "base/log.h"
#include "foundation/extensions.h"

namespace tarnex {
namespace {

// Returns false so that a caller can log and give up in a single return statement.
template <class... Values>
bool Refuse(const char* format, const Values&... values) {
    EngineLog::Error(LogFormatter::Format(format, values...));
    return false;
}

std::optional<Any> ReadPlainArgument(const std::string& word) {
    // Whole numbers come first, so 1 is read as an int, and CallMethod widens it where a float is
    // wanted. A word that fits none of the three is left to ParseString.
    if (const std::optional<int> whole = ParseInt(word)) return *whole;
    if (const std::optional<float> decimal = ParseFloat(word)) return *decimal;
    if (const std::optional<bool> flag = ParseBool(word)) return *flag;
    return std::nullopt;
}

}  // namespace

Ref<Component> FindComponentByName(const Object& object, std::string_view typeName) {
    const TypeInfo* type = TypeInfo::Find(typeName);
    for (Component* component : object.Components()) {
        // An unknown type name leaves type null and so matches nothing.
        if (type && component->GetType().IsA(type->id)) return component;
    }
    return nullptr;
}

std::optional<int> ConsoleCommand::ParseString(const std::vector<std::string>& words, std::size_t currentWordIndex,
                                               std::string& parsed) {
    if (!words[currentWordIndex].starts_with('"')) {
        Refuse("Error parsing string. '%' doesn't start with a quotation mark.", words[currentWordIndex]);
        return std::nullopt;
    }
    // The split has cut the text at its spaces, so the rest of the line is joined again and read
    // up to the closing quote, or to the end if there is none.
    const std::string rest = Join(std::span(words).subspan(currentWordIndex), " ");
    parsed.clear();
    for (std::size_t i = 1; i < rest.size() && rest[i] != '"'; ++i) {
        // A backslash makes the next character literal, so an escaped quote doesn't end the text;
        // a backslash at the very end is dropped.
        if (rest[i] == '\\' && ++i == rest.size()) break;
        parsed += rest[i];
    }
    // Each space in the text was one cut: "Main Camera" fills two words, holds one space and so
    // spans one further word.
    return static_cast<int>(std::ranges::count(parsed, ' '));
}

std::optional<ConsoleCommand> ConsoleCommand::Parse(std::string_view line, Dialect dialect) {
    ConsoleCommand command{.dialect = dialect};
    const std::vector<std::string> words = Split(line, ' ');
    const auto readQuoted = [&](std::size_t& at, std::string& text) {
        const std::optional<int> further = ParseString(words, at, text);
        at += further.value_or(0);
        return further.has_value();
    };
    const auto endsArguments = [](const std::string& word) { return word == "-g" || word == "-c" || word == "-m"; };

    // A flag needs a word after it, so one at the very end of the line is passed over, as are
    // unknown words. Each branch leaves at on the last word it used, and the loop steps on from
    // there.
    for (std::size_t at = 0; at + 1 < words.size(); ++at) {
        if (words[at] == "-g") {
            if (!readQuoted(++at, command.objectName.emplace())) return std::nullopt;
        } else if (words[at] == "-c") {
            command.componentType = words[++at];
        } else if (words[at] == "-f" && dialect == Dialect::Current) {
            command.fieldName = words[++at];
        } else if (words[at] == "-m") {
            command.methodName = words[++at];
            command.arguments.clear();
            // Arguments run up to the next -g, -c or -m. A -f isn't among these, so a field option
            // belongs before -m.
            while (at + 1 < words.size() && !endsArguments(words[at + 1])) {
                std::string text;
                const std::optional<Any> plain = ReadPlainArgument(words[++at]);
                if (!plain && !readQuoted(at, text)) return std::nullopt;
                command.arguments.push_back(plain.value_or(text));
            }
        }
    }
    return command;
}

const MethodInfo* ConsoleCommand::GetMethod(const Component& component, std::string_view methodName) {
    const std::vector<const MethodInfo*> overloads = component.GetType().FindMethods(methodName);
    return overloads.empty() ? nullptr : overloads.front();
}

const FieldInfo* ConsoleCommand::GetField(const Component& component, std::string_view fieldName) {
    return component.GetType().FindField(fieldName);
}

bool ConsoleCommand::Run() const {
    if (!objectName) {
        return Refuse("You must either specify a % with -g or select one in the hierarchy.",
                      dialect == Dialect::Current ? "GameObject" : "gameObject");
    }
    const Ref<Object> object = Object::Find(*objectName);
    if (!object) return Refuse("GameObject '%' could not be found.", objectName);

    Ref<Component> component = componentType ? FindComponentByName(*object, *componentType) : nullptr;
    if (componentType && !component) return Refuse("Could not find component '%'.", componentType);
    if (!methodName && dialect == Dialect::Older) return Refuse("You must specify a method to call with -m.");
    // The method comes first because, without -c, CallMethod fills in the component that
    // PrintField then reads from.
    return (!methodName || CallMethod(*object, component)) && (!fieldName || PrintField(component));
}

bool ConsoleCommand::CallMethod(const Object& object, Ref<Component>& component) const {
    for (Component* candidate : object.Components()) {
        // A component chosen with -c is kept; otherwise the first one that has the method is
        // taken.
        if (!component && GetMethod(*candidate, *methodName)) component = candidate;
    }
    if (!component) return Refuse("Could not find a component with the method '%'.", methodName);
    const MethodInfo* method = GetMethod(*component, *methodName);
    if (!method) return Refuse("Could not find method '%'.", methodName);

    if (arguments.size() != method->parameters.size()) {
        return Refuse(
            "Parameter count mismatch. You gave % parameters and the method '%' wants %. Note that optional "
            "parameters are not supported.",
            arguments.size(), methodName, method->parameters.size());
    }
    // A copy, so that the mismatch message below still shows the types as they were typed. An int
    // 2 meant for a float parameter becomes 2.0 here.
    std::vector<Any> passed = arguments;
    for (std::size_t i = 0; i < passed.size(); ++i) {
        const bool widens = passed[i].Kind() == ValueKind::Int && method->parameters[i]->kind == ValueKind::Float;
        if (widens) passed[i] = static_cast<float>(passed[i].As<int>());
    }
    if (method->Accepts(passed)) {
        method->Invoke(component.Get(), passed);
    } else {
        Refuse("Parameter type mismatch. Wanted: (%), got: (%).",
               StringSeparate(method->parameters, std::mem_fn(&ValueType::Name), ", "),
               StringSeparate(arguments, std::mem_fn(&Any::TypeName), ", "));
    }
    return true;
}

bool ConsoleCommand::PrintField(const Ref<Component>& component) const {
    if (!component) return Refuse("You must specify a component when using the field option.");
    const FieldInfo* field = GetField(*component, *fieldName);
    if (!field) return Refuse("Could not find field '%'.", fieldName);
    // A field whose codec has no getter is shown by the name of its type instead of its value.
    const std::string value = field->codec->get ? field->Get(*component).ToString() : field->GetValueType().Name();
    EngineLog::Info(LogFormatter::Format("The value of %.% is %", component->GetType().name, fieldName, value));
    return true;
}

}  // namespace tarnex
