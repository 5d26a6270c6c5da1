#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "engine/net/wire.h"

namespace tarnex::faults {

/// A packet as it went over the wire, or as it goes next.
struct WirePacket {
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> bytes;
};

/// Recorded packets: for each a channel byte, a 32-bit little-endian size and the bytes.
void AppendPackets(const std::filesystem::path& file, const std::vector<WirePacket>& packets);
[[nodiscard]] std::vector<WirePacket> ReadPackets(const std::filesystem::path& file);

/// Makes packets of hostile messages: plain noise, messages that are nearly well-formed, and mutations of real ones.
/// The same seed gives the same packets.
class Garbage {
public:
    enum class Towards { Server, Client };

    Garbage(Towards towards, std::uint64_t seed);

    /// Real messages to mutate, such as a recording.
    void AddSamples(const std::vector<WirePacket>& packets);
    /// Object ids that the other side knows, such as the sender's player object.
    void AddObjectId(std::uint32_t id) { objectIds.push_back(id); }
    /// Leaves out a message number from those that are chosen on purpose, or with none puts every one back.
    void Avoid(std::optional<std::uint16_t> number) { avoided = number; }

    /// A packet of up to `most` messages, at least one. `count` gets how many it holds.
    WirePacket Next(int most, int& count);

private:
    std::vector<std::uint8_t> Message();
    std::vector<std::uint8_t> Payload(std::uint16_t number);
    void Fields(NetWriter& writer, int most);
    void Mutate(std::vector<std::uint8_t>& bytes);
    [[nodiscard]] std::uint32_t AnyId();
    [[nodiscard]] std::uint32_t Below(std::uint32_t bound);
    [[nodiscard]] bool OneIn(std::uint32_t chances) { return Below(chances) == 0; }

    std::mt19937_64 random;
    std::vector<std::uint16_t> numbers;
    std::vector<std::uint32_t> hashes;
    std::vector<std::uint32_t> objectIds;
    std::optional<std::uint16_t> avoided;
    /// Single messages of the samples, with their headers.
    std::vector<std::vector<std::uint8_t>> samples;
};

}  // namespace tarnex::faults
