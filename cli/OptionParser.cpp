/*
 * Implements the declare-then-parse parser. flag() and option() add names to two sets and return
 * the parser for chaining. parse() walks the arguments once and records what it finds, and has()
 * and value() read the results, so every name must be declared before parse().
 */
#include "OptionParser.h"

namespace cli {

OptionParser& OptionParser::flag(const QString& name) {
    m_flags.insert(name);
    return *this;
}

OptionParser& OptionParser::option(const QString& name) {
    m_options.insert(name);
    return *this;
}

std::optional<QString> OptionParser::parse(const QStringList& args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            m_help = true;
            return std::nullopt;
        }
        QString name = arg;
        std::optional<QString> inlineValue;
        const qsizetype eq = arg.indexOf(u'=');
        // Only a long option with at least one name character before '=' is split: "--words=6"
        // gives eq 7, name "--words" and value "6". "--=x" and "-w=6" keep the whole text as the
        // name and fall through to unknown.
        if (arg.startsWith(QLatin1String("--")) && eq > 2) {
            name = arg.left(eq);
            inlineValue = arg.mid(eq + 1);
        }
        if (m_flags.contains(name)) {
            if (inlineValue)
                return QStringLiteral("%1: option '%2' takes no value").arg(m_command, name);
            m_seenFlags.insert(name);
        } else if (m_options.contains(name)) {
            if (inlineValue) {
                m_values.insert(name, *inlineValue);
            } else {
                // A value option in last place has nothing to consume. Otherwise the next argument
                // is taken as it is, even if it starts with "--", and ++i skips it.
                if (i + 1 >= args.size())
                    return QStringLiteral("%1: option '%2' needs a value").arg(m_command, name);
                m_values.insert(name, args.at(++i));
            }
        } else {
            return QStringLiteral("%1: unknown option '%2' (see '%1 --help')").arg(m_command, arg);
        }
    }
    return std::nullopt;
}

bool OptionParser::has(const QString& name) const {
    return m_seenFlags.contains(name) || m_values.contains(name);
}

QString OptionParser::value(const QString& name) const {
    // An option never given yields an empty QString, so has() is what tells it apart from an
    // explicit empty value.
    return m_values.value(name);
}

} // namespace cli
