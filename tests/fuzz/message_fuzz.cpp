#include "base/error.h"
#include "engine/net/mailbox.h"
#include "engine/net/wire_method.h"

using namespace tarnex;

namespace {

/// What the reader accepts as these arguments must come out the same after being written and read again.
template <class... Values>
void ReadAs(std::span<const std::uint8_t> payload, Values... values) {
    NetReader reader(payload);
    reader.Read(values...);
    if (!reader.Ok()) return;
    const NetWriter written = PackMessage(values...);
    Check(written.Bytes().size() <= payload.size(), "More was read than was there");

    NetReader again(written.Bytes());
    again.Read(values...);
    Check(again.Ok() && again.Remaining() == 0, "What was written can't be read");
    Check(PackMessage(values...).Bytes() == written.Bytes(), "A value changed on its way over the wire");
}

}  // namespace

// Any packet falls apart into messages, and each message is either refused or read within its bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Mailbox mailbox;
    mailbox.Accept({data, data + size});
    while (const std::optional<Mailbox::Message> message = mailbox.Next()) {
        ReadAs(message->payload, 0U, 0, Vec2(), 0.0f, false, Channel::Reliable);
        ReadAs(message->payload, std::string(), std::uint8_t(), Vec3(), Quat());
        ReadAs(message->payload, std::vector<std::string>(), std::vector<int>(), std::vector<std::vector<Vec2>>());
    }
    Check(mailbox.Waiting() == 0, "Bytes went missing from the count");
    return 0;
}
