// The preset table's JSON reader on arbitrary text: it either returns a value or throws
// its ParseError, never anything else, and what it returns is consistent.
#include "presets/OrderedJson.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

void check(const ordered_json::Value& v) {
    using Type = ordered_json::Value::Type;
    if (v.type != Type::Array && !v.array.empty())
        __builtin_trap();
    if (v.type != Type::Object && !v.object.empty())
        __builtin_trap();
    for (const auto& item : v.array)
        check(item);
    for (std::size_t i = 0; i < v.object.size(); ++i) {
        // a repeated name keeps one member, at its first position
        for (std::size_t j = i + 1; j < v.object.size(); ++j)
            if (v.object[i].first == v.object[j].first)
                __builtin_trap();
        if (v.find(v.object[i].first) != &v.object[i].second)
            __builtin_trap();
        check(v.object[i].second);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        check(ordered_json::parse(text));
    } catch (const ordered_json::ParseError&) {
    }
    return 0;
}
