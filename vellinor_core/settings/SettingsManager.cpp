/*
 * Reads the interface language from the QSettings store and writes it back, trimming whitespace
 * both ways and syncing to disk after each write.
 */
#include "settings/SettingsManager.h"

namespace {
const QString kLanguageKey = QStringLiteral("language");
}

SettingsManager::SettingsManager()
    : settings(QStringLiteral("Vellinor"), QStringLiteral("VellinorApp")) {}

QString SettingsManager::get_language() const {
    return settings.value(kLanguageKey, QStringLiteral("es")).toString().trimmed();
}

void SettingsManager::set_language(const QString& lang_code) {
    settings.setValue(kLanguageKey, lang_code.trimmed());
    settings.sync();
}
