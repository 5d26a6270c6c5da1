/*
 * Packs and unpacks whole strings in memory with zlib. Both directions start from a stream that
 * points at the caller's input, and give its cleanup to a unique_ptr as soon as zlib has set it
 * up, so early returns and exceptions release it too.
 */
#include "base/gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <memory>

#include "base/error.h"

namespace tarnex {
namespace {

// The added 16 makes zlib write and expect gzip's header and trailer instead of its own.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;

z_stream StreamOver(std::string_view input) {
    Check(input.size() == static_cast<uInt>(input.size()), "Too much data for gzip");
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    return stream;
}

}  // namespace

std::string Gzip(std::string_view data) {
    z_stream stream = StreamOver(data);
    Check(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK,
          "Can't start gzip");
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&stream, deflateEnd);

    // The bound covers the worst case for this input, so a single deflate call can finish.
    std::string packed(deflateBound(&stream, data.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    Check(deflate(&stream, Z_FINISH) == Z_STREAM_END, "Can't finish gzip");
    packed.resize(stream.total_out);
    return packed;
}

std::optional<std::string> Gunzip(std::string_view data, std::size_t maxBytes) {
    z_stream stream = StreamOver(data);
    Check(inflateInit2(&stream, kGzipWindowBits) == Z_OK, "Can't start gunzip");
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&stream, inflateEnd);

    std::string plain;
    std::array<char, 16384> chunk;
    for (int state = Z_OK; state != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = chunk.size();
        state = inflate(&stream, Z_NO_FLUSH);
        // Input that is cut short ends here too, once inflate can make no progress. The limit is
        // tested before each chunk is appended, so `plain` never exceeds it.
        if ((state != Z_OK && state != Z_STREAM_END) || stream.total_out > maxBytes) return std::nullopt;
        plain.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    return plain;
}

}  // namespace tarnex
