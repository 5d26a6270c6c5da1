#include "net_faults/garbage.h"

#include <fstream>
#include <limits>

#include "base/error.h"
#include "engine/net/mailbox.h"
#include "engine/net/networked.h"

namespace tarnex::faults {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::uint16_t kFirstGameMessage = 48;
constexpr std::uint16_t kLastGameMessage = 60;
constexpr std::size_t kLongestNoise = 1400;
constexpr std::uint32_t kNearIds = 400;

void PutHeader(std::vector<std::uint8_t>& bytes, std::size_t size, std::uint16_t number) {
    for (const std::uint32_t value : {static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(number)}) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
}

}  // namespace

void AppendPackets(const std::filesystem::path& file, const std::vector<WirePacket>& packets) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    for (const WirePacket& packet : packets) {
        const auto size = static_cast<std::uint32_t>(packet.bytes.size());
        out.put(static_cast<char>(packet.channel));
        for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((size >> shift) & 0xFF));
        out.write(reinterpret_cast<const char*>(packet.bytes.data()), static_cast<std::streamsize>(size));
    }
    Check(out.good(), "Can't write " + file.string());
}

std::vector<WirePacket> ReadPackets(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Check(in.good(), "Can't read " + file.string());
    std::vector<WirePacket> packets;
    for (int channel = in.get(); channel != EOF; channel = in.get()) {
        std::uint32_t size = 0;
        for (int shift = 0; shift < 32; shift += 8) size |= static_cast<std::uint32_t>(in.get() & 0xFF) << shift;
        Check(size <= (1U << 20), file.string() + " is no recording");
        WirePacket& packet = packets.emplace_back();
        packet.channel = channel == 0 ? Channel::Reliable : Channel::Unreliable;
        packet.bytes.resize(size);
        in.read(reinterpret_cast<char*>(packet.bytes.data()), static_cast<std::streamsize>(size));
        Check(in.good(), file.string() + " ends inside a packet");
    }
    return packets;
}

Garbage::Garbage(Towards towards, std::uint64_t seed) : random(seed) {
    const bool toServer = towards == Towards::Server;
    const std::vector<NetMessage> layers =
        toServer ? std::vector{NetMessage::Command, NetMessage::Ready}
                 : std::vector{NetMessage::Destroy,   NetMessage::Call,     NetMessage::Spawn, NetMessage::Owner,
                               NetMessage::Variables, NetMessage::Snapshot, NetMessage::Hide,  NetMessage::Scene};
    for (const NetMessage number : layers) numbers.push_back(static_cast<std::uint16_t>(number));
    for (std::uint16_t number = kFirstGameMessage; number <= kLastGameMessage; ++number) numbers.push_back(number);

    // The real methods of this build, so that a good share of the calls reach a handler.
    for (const TypeInfo* type : TypeInfo::All()) {
        for (const RemoteMethod* method : NetMembers::Of(*type).methods) {
            if (method->command != toServer) continue;
            for (std::uint32_t ordinal = 0; ordinal < 3; ++ordinal) hashes.push_back(method->hash + ordinal);
        }
    }
    if (hashes.empty()) hashes.push_back(0);
}

void Garbage::AddSamples(const std::vector<WirePacket>& packets) {
    for (const WirePacket& packet : packets) {
        std::size_t offset = 0;
        while (offset + kHeaderBytes <= packet.bytes.size()) {
            const std::size_t size = packet.bytes[offset] | (packet.bytes[offset + 1] << 8);
            const std::size_t end = std::min(packet.bytes.size(), offset + kHeaderBytes + size);
            samples.emplace_back(packet.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                 packet.bytes.begin() + static_cast<std::ptrdiff_t>(end));
            offset = end;
        }
    }
}

WirePacket Garbage::Next(int most, int& count) {
    WirePacket packet{.channel = OneIn(3) ? Channel::Unreliable : Channel::Reliable};
    if (OneIn(8)) {
        // Noise, which may not even have a whole header.
        packet.bytes.resize(Below(kLongestNoise));
        for (std::uint8_t& byte : packet.bytes) byte = static_cast<std::uint8_t>(random());
        count = 1;
        return packet;
    }
    count = 1 + static_cast<int>(Below(static_cast<std::uint32_t>(most)));
    for (int i = 0; i < count; ++i) {
        const std::vector<std::uint8_t> message = Message();
        packet.bytes.insert(packet.bytes.end(), message.begin(), message.end());
    }
    if (OneIn(16)) Mutate(packet.bytes);
    return packet;
}

std::vector<std::uint8_t> Garbage::Message() {
    std::vector<std::uint8_t> bytes;
    if (!samples.empty() && OneIn(2)) {
        bytes = samples[Below(static_cast<std::uint32_t>(samples.size()))];
        if (!OneIn(4)) Mutate(bytes);
        return bytes;
    }
    std::uint16_t number = numbers[Below(static_cast<std::uint32_t>(numbers.size()))];
    if (number == avoided) number = numbers.front();
    if (OneIn(10)) number = static_cast<std::uint16_t>(random());
    const std::vector<std::uint8_t> payload = Payload(number);
    // Now and then a size that lies.
    const std::size_t size = OneIn(20) ? Below(1 << 16) : payload.size();
    PutHeader(bytes, size, number);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    if (OneIn(6)) Mutate(bytes);
    return bytes;
}

std::vector<std::uint8_t> Garbage::Payload(std::uint16_t number) {
    NetWriter writer;
    switch (static_cast<NetMessage>(number)) {
        case NetMessage::Command:
        case NetMessage::Call:
            writer.Packed(hashes[Below(static_cast<std::uint32_t>(hashes.size()))]);
            writer.Packed(AnyId());
            break;
        case NetMessage::Destroy:
        case NetMessage::Hide:
        case NetMessage::Owner:
        case NetMessage::Variables:
        case NetMessage::Spawn: writer.Packed(AnyId()); break;
        case NetMessage::Scene: {
            static const std::vector<std::string> scenes = {"Battle", "Menu", "Server", "Loading", "", "Nowhere"};
            writer.Write(scenes[Below(static_cast<std::uint32_t>(scenes.size()))]);
            break;
        }
        default: break;
    }
    Fields(writer, 8);
    return writer.Bytes();
}

/// Values of the kinds that the wire carries, with a bias for the troublesome ones.
void Garbage::Fields(NetWriter& writer, int most) {
    static const std::vector<float> odd = {0,
                                           -0.0F,
                                           1,
                                           -1,
                                           1e30F,
                                           -1e30F,
                                           std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::denorm_min(),
                                           std::numeric_limits<float>::max()};
    static const std::vector<std::uint32_t> edges = {0,    1,     2,        240,        241,       2287,
                                                     2288, 67823, 1U << 24, 0x7FFFFFFF, 0xFFFFFFFF};
    const int fields = static_cast<int>(Below(static_cast<std::uint32_t>(most) + 1));
    for (int i = 0; i < fields; ++i) {
        switch (Below(7)) {
            case 0:
                writer.Packed(OneIn(2) ? edges[Below(static_cast<std::uint32_t>(edges.size()))]
                                       : static_cast<std::uint32_t>(random()));
                break;
            case 1: writer.Packed(AnyId()); break;
            case 2: writer.Int32(static_cast<std::int32_t>(OneIn(2) ? Below(8) : random())); break;
            case 3:
                writer.Write(OneIn(2) ? odd[Below(static_cast<std::uint32_t>(odd.size()))]
                                      : std::uniform_real_distribution<float>(-1e4F, 1e4F)(random));
                break;
            case 4: writer.Byte(static_cast<std::uint8_t>(OneIn(2) ? Below(2) : random())); break;
            case 5: {
                // A count, which may promise more than follows.
                const std::uint16_t length = OneIn(4) ? static_cast<std::uint16_t>(random()) : Below(24);
                writer.UInt16(length);
                for (std::uint16_t c = 0; c < std::min<std::uint16_t>(length, 64); ++c)
                    writer.Byte(static_cast<std::uint8_t>(OneIn(3) ? random() : 'a' + Below(26)));
                break;
            }
            default: writer.Packed(hashes[Below(static_cast<std::uint32_t>(hashes.size()))]); break;
        }
    }
}

void Garbage::Mutate(std::vector<std::uint8_t>& bytes) {
    for (int edits = 1 + static_cast<int>(Below(4)); edits > 0; --edits) {
        const auto at =
            static_cast<std::ptrdiff_t>(bytes.empty() ? 0 : Below(static_cast<std::uint32_t>(bytes.size())));
        switch (Below(6)) {
            case 0:
                if (!bytes.empty()) bytes[static_cast<std::size_t>(at)] ^= static_cast<std::uint8_t>(1 << Below(8));
                break;
            case 1:
                if (!bytes.empty()) bytes[static_cast<std::size_t>(at)] = OneIn(2) ? 0 : 0xFF;
                break;
            case 2:
                for (std::uint32_t n = Below(8) + 1; n > 0; --n)
                    bytes.insert(bytes.begin() + at, static_cast<std::uint8_t>(random()));
                break;
            case 3:
                if (!bytes.empty())
                    bytes.erase(bytes.begin() + at,
                                bytes.begin() + std::min<std::ptrdiff_t>(at + 1 + Below(8),
                                                                         static_cast<std::ptrdiff_t>(bytes.size())));
                break;
            case 4: bytes.resize(static_cast<std::size_t>(at)); break;
            default: {
                const std::vector<std::uint8_t> copy(bytes.begin() + at, bytes.end());
                bytes.insert(bytes.end(), copy.begin(), copy.end());
                break;
            }
        }
    }
}

std::uint32_t Garbage::AnyId() {
    if (!objectIds.empty() && OneIn(2)) return objectIds[Below(static_cast<std::uint32_t>(objectIds.size()))];
    return OneIn(8) ? static_cast<std::uint32_t>(random()) : Below(kNearIds);
}

std::uint32_t Garbage::Below(std::uint32_t bound) {
    return bound == 0 ? 0 : static_cast<std::uint32_t>(random() % bound);
}

}  // namespace tarnex::faults
