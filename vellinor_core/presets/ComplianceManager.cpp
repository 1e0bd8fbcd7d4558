/*
 * Supplies password presets by name from a JSON file parsed with ordered_json, checking each
 * member against the rule schema. _load_presets fills the shared static _PRESETS once, and
 * get_preset_rules and presets both call it first. reset_for_testing empties the table so that the
 * next call reads the file again. When the file cannot be opened, decoded or parsed, or has no
 * valid preset, the built-in table is used and the error is logged.
 */
#include "presets/ComplianceManager.h"

#include "common/ResourcePath.h"
#include "presets/OrderedJson.h"

#include <QDebug>
#include <QFile>
#include <QStringDecoder>
#include <limits>
#include <stdexcept>

std::optional<ComplianceManager::PresetTable> ComplianceManager::_PRESETS;

namespace {

using ordered_json::Value;

class LoadError : public std::runtime_error {
public:
    explicit LoadError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A JSON integer (no fraction, no exponent) that fits an int.
std::optional<int> asInt(const Value* v) {
    // Rejects a missing member, any other type including reals such as 14.0 or 1e1, a literal
    // beyond int64, and values outside int, so a length of 3000000000 invalidates the preset.
    if (!v || v->type != Value::Type::Integer || !v->fits_int64 ||
        v->integer < std::numeric_limits<int>::min() ||
        v->integer > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v->integer);
}

std::optional<bool> asBool(const Value* v) {
    if (!v || v->type != Value::Type::Bool)
        return std::nullopt;
    return v->boolean;
}

// The rules of one preset when `rules` is an object holding every schema key with a value
// of its type: length, min_n, min_s integers; upper, lower, nums, syms booleans.
std::optional<PresetRules> toRules(const Value& rules) {
    // Extra members are ignored, and one missing or mistyped key rejects the whole preset. The
    // values are not range-checked.
    if (rules.type != Value::Type::Object)
        return std::nullopt;
    const auto length = asInt(rules.find(QStringLiteral("length")));
    const auto upper = asBool(rules.find(QStringLiteral("upper")));
    const auto lower = asBool(rules.find(QStringLiteral("lower")));
    const auto nums = asBool(rules.find(QStringLiteral("nums")));
    const auto syms = asBool(rules.find(QStringLiteral("syms")));
    const auto min_n = asInt(rules.find(QStringLiteral("min_n")));
    const auto min_s = asInt(rules.find(QStringLiteral("min_s")));
    if (!length || !upper || !lower || !nums || !syms || !min_n || !min_s)
        return std::nullopt;
    return PresetRules{*length, *upper, *lower, *nums, *syms, *min_n, *min_s};
}

ComplianceManager::PresetTable readPresetFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadError(file.errorString());
    const QByteArray data = file.readAll();
    // A read error after a successful open is reported rather than taken as a short file.
    if (file.error() != QFileDevice::NoError)
        throw LoadError(file.errorString());

    // A byte-order mark is kept as a character, which the JSON reader then rejects.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(data);
    // Invalid UTF-8 anywhere rejects the file instead of being replaced.
    if (decoder.hasError())
        throw LoadError(QStringLiteral("el archivo no es texto UTF-8 válido"));

    Value root;
    try {
        root = ordered_json::parse(text);
    } catch (const ordered_json::ParseError& e) {
        throw LoadError(QString::fromStdString(e.what()));
    }
    if (root.type != Value::Type::Object)
        throw LoadError(
            QStringLiteral("El archivo JSON debe contener un objeto/diccionario en su raíz."));

    ComplianceManager::PresetTable valid_presets;
    // Presets are taken in file order. The parser has already merged repeated names, so each name
    // appears once in the table.
    for (const auto& [preset_name, rules] : root.object) {
        if (const auto parsed = toRules(rules)) {
            valid_presets.emplace_back(preset_name, *parsed);
        } else {
            qWarning().noquote() << QStringLiteral("Ignorando preset '") + preset_name +
                                        QStringLiteral(
                                            "' por formato inválido o llaves faltantes.");
        }
    }
    // A root with no valid preset, including {}, counts as a failed load.
    if (valid_presets.empty())
        throw LoadError(QStringLiteral("No se encontraron presets válidos en el archivo."));
    return valid_presets;
}

} // namespace

const ComplianceManager::PresetTable& ComplianceManager::default_presets() {
    // Function-local static, built on first use and shared by every fallback.
    static const PresetTable defaults{
        {QStringLiteral("Active Directory"), {14, true, true, true, true, 1, 1}},
        {QStringLiteral("AWS IAM"), {16, true, true, true, true, 1, 1}},
        {QStringLiteral("PCI-DSS"), {12, true, true, true, true, 1, 1}},
        {QStringLiteral("NIST 800-63B"), {15, true, true, false, false, 0, 0}},
    };
    return defaults;
}

void ComplianceManager::_load_presets() {
    // Once loaded, even with the fallback, the file is not read again until reset_for_testing.
    if (_PRESETS)
        return;
    const QString rules_path = resource_path(QStringLiteral("resources/compliance_rules.json"));
    try {
        _PRESETS = readPresetFile(rules_path);
    } catch (const LoadError& e) {
        qCritical().noquote() << QStringLiteral("Error cargando o validando ") + rules_path +
                                     QStringLiteral(": ") + QString::fromStdString(e.what()) +
                                     QStringLiteral(". Usando valores predeterminados.");
        _PRESETS = default_presets();
    }
}

std::optional<PresetRules> ComplianceManager::get_preset_rules(const QString& preset_name) {
    _load_presets();
    // Linear scan; names are unique, so the first exact match is the only one.
    for (const auto& [name, rules] : *_PRESETS) {
        if (name == preset_name)
            return rules;
    }
    return std::nullopt;
}

const ComplianceManager::PresetTable& ComplianceManager::presets() {
    _load_presets();
    // The reference stays valid until reset_for_testing destroys the table.
    return *_PRESETS;
}

void ComplianceManager::reset_for_testing() {
    _PRESETS.reset();
}
