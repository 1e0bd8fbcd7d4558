#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A JSON reader that keeps what the preset table needs and QJsonDocument drops: the order
// of object members, and whether a number was written as an integer (no fraction, no
// exponent). Like Python's json module it accepts NaN, Infinity and -Infinity, keeps the
// last value of a repeated member name at the position of its first occurrence, and
// rejects a byte-order mark.
namespace ordered_json {

struct Member;

struct Value {
    enum class Type { Null, Bool, Integer, Real, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    // Integer: fits_int64 tells whether `integer` holds it; digits beyond that range are
    // kept only as "too large".
    std::int64_t integer = 0;
    bool fits_int64 = true;
    double real = 0.0;
    QString string;
    std::vector<Value> array;
    std::vector<Member> object;

    // The member named `key`, or nullptr.
    const Value* find(const QString& key) const;
};

// One member of an object: its name and its value.
struct Member {
    Member(QString name, Value value) : first(std::move(name)), second(std::move(value)) {}
    QString first;
    Value second;
};

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses one JSON text (surrounding white space allowed). Throws ParseError with a message
// naming the position.
Value parse(const QString& text);

} // namespace ordered_json
