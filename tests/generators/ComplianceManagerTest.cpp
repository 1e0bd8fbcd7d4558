/*
 * Tests how ComplianceManager loads the compliance_rules.json presets file and when it falls back
 * to its built-in table. Before each test, the PresetFile fixture clears the cached table with
 * reset_for_testing and points the resource base directory at a temporary tree, then undoes both
 * afterwards, so each test loads from the file it writes. Each invalid preset is skipped with one
 * warning. An unreadable or malformed file, or one with no valid preset, logs one error and yields
 * default_presets. Once loaded, the table stays cached.
 */
#include "LogCapture.h"
#include "TestSupport.h"

#include "common/ResourcePath.h"
#include "presets/ComplianceManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Table = ComplianceManager::PresetTable;

// Points the resource directory at a temporary tree holding the given presets file (or
// none) and starts from the not-loaded state.
class PresetFile : public testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        ComplianceManager::reset_for_testing();
        set_resource_base_dir_for_testing(dir.path());
        QDir(dir.path()).mkpath("resources");
    }
    void TearDown() override {
        ComplianceManager::reset_for_testing();
        // Points resources back at the build tree so that tests outside this fixture, such as
        // ShippedPresets, read the shipped file.
        test_support::useBuildTreeResources();
    }
    QString rulesPath() const { return dir.filePath("resources/compliance_rules.json"); }
    void write(const QByteArray& content) const {
        QFile f(rulesPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

// This is not a fixture test, so it relies on the resource directory pointing at the shipped file.
TEST(ShippedPresets, EqualTheBuiltInTable) {
    ComplianceManager::reset_for_testing();
    LogCapture log;
    const Table& table = ComplianceManager::presets();
    EXPECT_EQ(table, ComplianceManager::default_presets());
    EXPECT_TRUE(log.all().isEmpty()) << log.all().join('\n').toStdString();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].first, "Active Directory");
    EXPECT_EQ(table[3].first, "NIST 800-63B");
    EXPECT_EQ(ComplianceManager::get_preset_rules("NIST 800-63B"),
              (PresetRules{15, true, true, false, false, 0, 0}));
    // Name lookup is exact: a change of case or a leading space finds nothing.
    EXPECT_EQ(ComplianceManager::get_preset_rules("nist 800-63b"), std::nullopt);
    EXPECT_EQ(ComplianceManager::get_preset_rules(" AWS IAM"), std::nullopt);
}

const QByteArray kValid = R"({"length": 10, "upper": true, "lower": false, "nums": true,
                              "syms": false, "min_n": 2, "min_s": 0})";

// Builds one preset object with the length and upper tokens inserted verbatim, so that invalid
// JSON values can be injected. extra is appended just before the closing brace.
QByteArray preset(const char* length, const char* upper = "true", const char* extra = "") {
    return QByteArray("{\"length\": ") + length + ", \"upper\": " + upper +
           ", \"lower\": true, \"nums\": true, \"syms\": true, \"min_n\": 1, \"min_s\": 1" + extra +
           "}";
}

struct PartialCase {
    const char* name;
    QByteArray invalidPreset;
};

class PresetSchema : public PresetFile, public testing::WithParamInterface<PartialCase> {};

// One invalid preset beside a valid one: skipped with the warning, the valid one kept alone.
TEST_P(PresetSchema, SkipsTheInvalidPresetWithAWarning) {
    write("{\"Bad\": " + GetParam().invalidPreset + ", \"Good\": " + kValid + "}");
    LogCapture log;
    EXPECT_EQ(ComplianceManager::presets(),
              (Table{{"Good", PresetRules{10, true, false, true, false, 2, 0}}}));
    EXPECT_EQ(log.all(),
              QStringList{"Ignorando preset 'Bad' por formato inválido o llaves faltantes."});
}

// Integer fields must be JSON integer tokens within the 32-bit signed range, so 14.0, 1.4e1 and
// even 14E0 are rejected although their values are whole. Bool fields accept only true or false.
// When a key is duplicated the later value counts, so a trailing length of 1.5 makes the preset
// invalid.
INSTANTIATE_TEST_SUITE_P(
    Invalid, PresetSchema,
    testing::Values(PartialCase{"fraction", preset("14.0")},
                    PartialCase{"exponent", preset("1.4e1")},
                    PartialCase{"integer_exponent", preset("14E0")},
                    PartialCase{"bool_in_integer_field", preset("true")},
                    PartialCase{"string_in_integer_field", preset("\"14\"")},
                    PartialCase{"integer_in_bool_field", preset("14", "1")},
                    PartialCase{"null_in_bool_field", preset("14", "null")},
                    PartialCase{"above_32_bits", preset("2147483648")},
                    PartialCase{"below_32_bits", preset("-2147483649")},
                    PartialCase{"beyond_64_bits", preset("123456789012345678901234567890")},
                    PartialCase{"nan", preset("NaN")},
                    PartialCase{"missing_key", R"({"length": 12, "upper": true, "lower": true,
                                "nums": true, "syms": true, "min_n": 1})"},
                    PartialCase{"not_an_object", "[14, true]"},
                    PartialCase{"later_duplicate_wins", preset("14", "true", ", \"length\": 1.5")}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PresetFile, KeepsFileOrderExtraKeysAndThirtyTwoBitExtremes) {
    // Unknown keys with nested values are ignored, and the exact 32-bit limits are stored as
    // given, without clamping.
    write("{\"Zeta\": " + preset("2147483647", "false", ", \"note\": {\"x\": [1, 2.5, null]}") +
          ", \"Alpha\": " + preset("-2147483648") + ", \"Mid\": " + kValid + "}");
    LogCapture log;
    const Table table = ComplianceManager::presets();
    EXPECT_TRUE(log.all().isEmpty()) << log.all().join('\n').toStdString();
    ASSERT_EQ(table.size(), 3u);
    // File order is kept rather than sorted, so Zeta stays ahead of Alpha.
    EXPECT_EQ(table[0], (Table::value_type{"Zeta", {2147483647, false, true, true, true, 1, 1}}));
    EXPECT_EQ(table[1].first, "Alpha");
    EXPECT_EQ(table[1].second.length, -2147483648LL);
    EXPECT_EQ(table[2].first, "Mid");
}

struct FallbackCase {
    const char* name;
    std::optional<QByteArray> content; // nullopt: no file
    QStringList warnings;
    const char* errorReason; // empty: any reason
};

class PresetFallback : public PresetFile, public testing::WithParamInterface<FallbackCase> {};

TEST_P(PresetFallback, UsesTheBuiltInPresets) {
    const FallbackCase& c = GetParam();
    if (c.content)
        write(*c.content);
    LogCapture log;
    EXPECT_EQ(ComplianceManager::presets(), ComplianceManager::default_presets());
    EXPECT_EQ(log.warnings(), c.warnings);
    ASSERT_EQ(log.errors().size(), 1);
    const QString error = log.errors().first();
    // The error names the full path of the rules file.
    const QString prefix = "Error cargando o validando " + rulesPath() + ": ";
    EXPECT_TRUE(error.startsWith(prefix)) << error.toStdString();
    EXPECT_TRUE(error.endsWith(". Usando valores predeterminados.")) << error.toStdString();
    if (*c.errorReason) {
        EXPECT_EQ(error.mid(prefix.size()),
                  QString::fromUtf8(c.errorReason) + ". Usando valores predeterminados.");
    }
}

// A missing file, a syntax error, trailing data, a byte order mark or invalid UTF-8 each fall back
// with any reason text. A non-object root and a file with no valid preset have fixed reasons, and
// in the last case a warning is logged for each skipped preset before the error.
INSTANTIATE_TEST_SUITE_P(
    Files, PresetFallback,
    testing::Values(FallbackCase{"missing_file", std::nullopt, {}, ""},
                    FallbackCase{"syntax_error", "{\"A\": " + kValid, {}, ""},
                    FallbackCase{"trailing_data", "{\"A\": " + kValid + "} x", {}, ""},
                    FallbackCase{"byte_order_mark", "\xEF\xBB\xBF{\"A\": " + kValid + "}", {}, ""},
                    FallbackCase{"not_utf8", "{\"A\xFF\": " + kValid + "}", {}, ""},
                    FallbackCase{"root_is_array",
                                 "[" + kValid + "]",
                                 {},
                                 "El archivo JSON debe contener un objeto/diccionario en su raíz."},
                    FallbackCase{"empty_object",
                                 " {} ",
                                 {},
                                 "No se encontraron presets válidos en el archivo."},
                    FallbackCase{"no_valid_preset",
                                 "{\"A\": 1, \"B\": " + preset("3.0") + "}",
                                 {"Ignorando preset 'A' por formato inválido o llaves faltantes.",
                                  "Ignorando preset 'B' por formato inválido o llaves faltantes."},
                                 "No se encontraron presets válidos en el archivo."}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PresetFile, IsReadOncePerProcess) {
    write("{\"Only\": " + kValid + "}");
    EXPECT_TRUE(ComplianceManager::get_preset_rules("Only").has_value());
    write("{\"Other\": " + kValid + "}");
    // A second explicit load leaves the table from the first load in place, so the rewritten file
    // is not read. reset_for_testing, as called in SetUp, is what returns the manager to the
    // not-loaded state.
    ComplianceManager::_load_presets();
    EXPECT_TRUE(ComplianceManager::get_preset_rules("Only").has_value());
    EXPECT_FALSE(ComplianceManager::get_preset_rules("Other").has_value());
}

} // namespace
