#pragma once

#include <QSettings>
#include <QString>

// The user's persistent settings: organisation "Vellinor", application "VellinorApp",
// Qt's native format (on Linux $XDG_CONFIG_HOME/Vellinor/VellinorApp.conf). The only
// setting is the interface language.
class SettingsManager {
public:
    SettingsManager();

    // The stored language code without surrounding whitespace; "es" when none is stored.
    QString get_language() const;
    // Stores the code without surrounding whitespace.
    void set_language(const QString& lang_code);

    QSettings settings;
};
