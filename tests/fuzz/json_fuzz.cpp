#include "base/json.h"
#include "base/strings.h"

using namespace tarnex;

// Any text is either refused, or gives a value that survives being written and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> value = Json::TryParse({reinterpret_cast<const char*>(data), size});
    if (!value) return 0;

    for (const int indent : {0, 2}) {
        const std::string text = value->Dump(indent);
        Check(IsValidUtf8(text), "The text written isn't UTF-8");
        Check(Json::Parse(text) == *value, "The value changed on its way through text");
    }
    try {
        (void)value->AsInt64();
        (void)value->AsInt();
    } catch (const JsonError&) {
        // Refusing is right; converting what doesn't fit would trip the sanitizer.
    }
    return 0;
}
