/*
 * Parses JSON text into Value trees by recursive descent over UTF-16 code units. Object members
 * keep their written order, and numbers written without fraction or exponent are marked as
 * integers. parse builds a Parser that moves one shared position, m_pos, through parseValue and
 * the per-type readers. Each reader starts at its first character and leaves m_pos just past its
 * value. Any syntax error throws ParseError naming the line, column and character offset where
 * reading stopped.
 */
#include "presets/OrderedJson.h"

#include <cmath>
#include <limits>

namespace ordered_json {

// Linear search; names within a parsed object are unique, so the first match is the only one.
const Value* Value::find(const QString& key) const {
    for (const Member& m : object) {
        if (m.first == key)
            return &m.second;
    }
    return nullptr;
}

namespace {

// parseValue refuses values nested deeper than this many arrays or objects, so deep input fails
// with a ParseError instead of recursing further.
constexpr int kMaxDepth = 512;

class Parser {
public:
    // Keeps a reference to the text, which must outlive the parser; parse holds it for the whole
    // call.
    explicit Parser(const QString& text) : m_text(text) {}

    Value parseDocument() {
        skipWhitespace();
        Value v = parseValue(0);
        skipWhitespace();
        // Anything but whitespace after the first value, such as the second object in "{} {}", is
        // rejected.
        if (m_pos != m_text.size())
            fail("Extra data");
        return v;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;

    [[noreturn]] void fail(const char* what) const {
        qsizetype line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < m_pos && i < m_text.size(); ++i) {
            if (m_text.at(i) == u'\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        throw ParseError(QStringLiteral("%1: line %2 column %3 (char %4)")
                             .arg(QLatin1String(what))
                             .arg(line)
                             .arg(m_pos - lineStart + 1)
                             .arg(m_pos)
                             .toStdString());
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Returns NUL at the end, which no branch accepts, so callers need no separate end check.
    char16_t peek() const { return atEnd() ? u'\0' : m_text.at(m_pos).unicode(); }

    void skipWhitespace() {
        while (!atEnd()) {
            const char16_t c = peek();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                break;
            ++m_pos;
        }
    }

    bool consumeLiteral(QLatin1StringView word) {
        // mid stops at the end of the text, so a word cut short by the end does not match.
        if (m_text.mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    Value parseValue(int depth) {
        // The top-level value has depth 0, and each array or object adds one for its children.
        if (depth > kMaxDepth)
            fail("Nesting too deep");
        Value v;
        const char16_t c = peek();
        if (c == u'{')
            return parseObject(depth);
        if (c == u'[')
            return parseArray(depth);
        if (c == u'"') {
            v.type = Value::Type::String;
            v.string = parseString();
            return v;
        }
        // "-Infinity" is tried before the number branch, which would otherwise take the minus
        // sign.
        if (consumeLiteral(QLatin1StringView("true"))) {
            v.type = Value::Type::Bool;
            v.boolean = true;
            return v;
        }
        if (consumeLiteral(QLatin1StringView("false"))) {
            v.type = Value::Type::Bool;
            return v;
        }
        if (consumeLiteral(QLatin1StringView("null")))
            return v;
        if (consumeLiteral(QLatin1StringView("NaN"))) {
            v.type = Value::Type::Real;
            v.real = std::numeric_limits<double>::quiet_NaN();
            return v;
        }
        if (consumeLiteral(QLatin1StringView("Infinity"))) {
            v.type = Value::Type::Real;
            v.real = std::numeric_limits<double>::infinity();
            return v;
        }
        if (consumeLiteral(QLatin1StringView("-Infinity"))) {
            v.type = Value::Type::Real;
            v.real = -std::numeric_limits<double>::infinity();
            return v;
        }
        if (c == u'-' || (c >= u'0' && c <= u'9'))
            return parseNumber();
        fail("Expecting value");
    }

    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    Value parseNumber() {
        const qsizetype start = m_pos;
        if (peek() == u'-')
            ++m_pos;
        // A leading zero ends the integer part, so "01" leaves "1" unread and the caller reports
        // extra data or a missing delimiter.
        if (peek() == u'0') {
            ++m_pos;
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_pos;
        } else {
            m_pos = start;
            fail("Expecting value");
        }
        bool integral = true;
        // A dot or exponent is consumed only when digits follow. Otherwise the number ends there,
        // so "1." and "1e" leave a character for the caller to reject.
        if (peek() == u'.' && m_pos + 1 < m_text.size() &&
            isDigit(m_text.at(m_pos + 1).unicode())) {
            integral = false;
            ++m_pos;
            while (isDigit(peek()))
                ++m_pos;
        }
        if (peek() == u'e' || peek() == u'E') {
            qsizetype p = m_pos + 1;
            if (p < m_text.size() && (m_text.at(p) == u'+' || m_text.at(p) == u'-'))
                ++p;
            if (p < m_text.size() && isDigit(m_text.at(p).unicode())) {
                integral = false;
                m_pos = p;
                while (isDigit(peek()))
                    ++m_pos;
            }
        }
        const QString literal = m_text.mid(start, m_pos - start);
        Value v;
        // toLongLong fails on a literal beyond int64, such as "9223372036854775808". The type
        // stays Integer, with fits_int64 false and integer 0.
        if (integral) {
            v.type = Value::Type::Integer;
            bool ok = false;
            v.integer = literal.toLongLong(&ok);
            v.fits_int64 = ok;
        } else {
            v.type = Value::Type::Real;
            v.real = literal.toDouble();
        }
        return v;
    }

    // Reads exactly four hex digits of either case, so "00e9" gives 0xE9. Each escape yields one
    // UTF-16 unit, so a surrogate pair written as two escapes forms one character.
    int hex4() {
        if (m_pos + 4 > m_text.size())
            fail("Invalid \\uXXXX escape");
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char16_t c = m_text.at(m_pos + i).unicode();
            int d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else
                fail("Invalid \\uXXXX escape");
            value = value * 16 + d;
        }
        m_pos += 4;
        return value;
    }

    QString parseString() {
        ++m_pos; // opening quote
        QString out;
        for (;;) {
            if (atEnd())
                fail("Unterminated string starting at");
            const char16_t c = peek();
            if (c == u'"') {
                ++m_pos;
                return out;
            }
            // Raw characters below U+0020, including tab and newline, must be escaped inside
            // strings.
            if (c < 0x20)
                fail("Invalid control character at");
            if (c != u'\\') {
                out += QChar(c);
                ++m_pos;
                continue;
            }
            // At the end of the text peek gives NUL, which falls to the default branch. Stepping
            // back there points the error at the escape letter.
            ++m_pos;
            const char16_t e = peek();
            ++m_pos;
            switch (e) {
            case u'"':
                out += u'"';
                break;
            case u'\\':
                out += u'\\';
                break;
            case u'/':
                out += u'/';
                break;
            case u'b':
                out += u'\b';
                break;
            case u'f':
                out += u'\f';
                break;
            case u'n':
                out += u'\n';
                break;
            case u'r':
                out += u'\r';
                break;
            case u't':
                out += u'\t';
                break;
            case u'u':
                out += QChar(static_cast<char16_t>(hex4()));
                break;
            default:
                --m_pos;
                fail("Invalid \\escape");
            }
        }
    }

    Value parseArray(int depth) {
        ++m_pos; // [
        Value v;
        v.type = Value::Type::Array;
        skipWhitespace();
        // An empty array is handled here because the loop below always expects a value; "[1,]"
        // fails there with "Expecting value".
        if (peek() == u']') {
            ++m_pos;
            return v;
        }
        for (;;) {
            skipWhitespace();
            v.array.push_back(parseValue(depth + 1));
            skipWhitespace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u']') {
                ++m_pos;
                return v;
            }
            fail("Expecting ',' delimiter");
        }
    }

    Value parseObject(int depth) {
        ++m_pos; // {
        Value v;
        v.type = Value::Type::Object;
        skipWhitespace();
        if (peek() == u'}') {
            ++m_pos;
            return v;
        }
        for (;;) {
            skipWhitespace();
            // Also rejects a trailing comma such as {"a":1,}.
            if (peek() != u'"')
                fail("Expecting property name enclosed in double quotes");
            QString key = parseString();
            skipWhitespace();
            if (peek() != u':')
                fail("Expecting ':' delimiter");
            ++m_pos;
            skipWhitespace();
            Value member = parseValue(depth + 1);
            // A repeated name overwrites the earlier value in place, so {"a":1,"b":2,"a":3} gives
            // a=3 followed by b.
            bool replaced = false;
            for (Member& m : v.object) {
                if (m.first == key) {
                    m.second = std::move(member);
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                v.object.emplace_back(std::move(key), std::move(member));
            skipWhitespace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u'}') {
                ++m_pos;
                return v;
            }
            fail("Expecting ',' delimiter");
        }
    }
};

} // namespace

Value parse(const QString& text) {
    return Parser(text).parseDocument();
}

} // namespace ordered_json
