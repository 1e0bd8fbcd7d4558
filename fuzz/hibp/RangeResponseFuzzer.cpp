// The range-response parser on arbitrary bodies: the first 35 bytes are the suffix looked
// for, the rest is the body.
#include "hibp/HIBPClient.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.size() < 35 ? input.size() : 35;
    const auto result = HIBPClient::parse_range_response(input.sliced(split), input.first(split));
    if (result.ok && result.count < 0)
        __builtin_trap(); // a count is never negative
    if (!result.ok && result.error.isEmpty())
        __builtin_trap(); // a failure always says why
    return 0;
}
