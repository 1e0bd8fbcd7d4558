#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

// Options of one sub-command: flags ("--capitalize") and options with a value
// ("--words 6" or "--words=6"). A repeated option keeps its last value. Anything that is
// not a declared option is an error.
class OptionParser {
public:
    explicit OptionParser(QString command) : m_command(std::move(command)) {}

    OptionParser& flag(const QString& name);
    OptionParser& option(const QString& name);

    // The error text (without the program name) or nullopt on success. "--help" and "-h"
    // set helpRequested() and stop the parse.
    std::optional<QString> parse(const QStringList& args);

    bool helpRequested() const { return m_help; }
    bool has(const QString& name) const;
    QString value(const QString& name) const;

private:
    QString m_command;
    QSet<QString> m_flags;
    QSet<QString> m_options;
    QSet<QString> m_seenFlags;
    QHash<QString, QString> m_values;
    bool m_help = false;
};

} // namespace cli
