#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// A named password policy. The record carries no range limits: the password controls
// that receive it clamp the values.
struct PresetRules {
    int length = 0;
    bool upper = false;
    bool lower = false;
    bool nums = false;
    bool syms = false;
    int min_n = 0;
    int min_s = 0;

    bool operator==(const PresetRules&) const = default;
};

// The compliance presets, read once per process from resources/compliance_rules.json and
// checked against the schema; the built-in table is used when the file cannot be used.
class ComplianceManager {
public:
    // Preset name -> rules, in file order. A name is compared exactly.
    using PresetTable = std::vector<std::pair<QString, PresetRules>>;

    // Not loaded (nullopt) until the first _load_presets; never empty afterwards.
    static std::optional<PresetTable> _PRESETS;

    // The four built-in presets, in order.
    static const PresetTable& default_presets();

    // Loads the table unless it is loaded already. Never fails: problems are logged and
    // the built-in presets are used.
    static void _load_presets();

    // Loads the table if needed; the rules stored under exactly `preset_name`, if any.
    static std::optional<PresetRules> get_preset_rules(const QString& preset_name);

    // The loaded table (loads it first).
    static const PresetTable& presets();

    // Back to the not-loaded state, so that a test can load another file.
    static void reset_for_testing();
};
