// Every text of the form and every text the code marks for translation must have a
// translation in the English and the Portuguese catalogue, so that no text stays Spanish
// after a switch. The texts are collected from the sources themselves, not from the
// catalogues, so a text added without refreshing the catalogues is caught.
#include "AppTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct SourceText {
    QString context;
    QString text;
    QString where;
};

// Translatable strings of the form: every <string> without notr="true".
QList<SourceText> formTexts() {
    QList<SourceText> texts;
    QFile file(QDir(app_test::sourceDir()).filePath(QStringLiteral("ui/main.ui")));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"string" &&
            xml.attributes().value(QLatin1String("notr")) != QLatin1String("true")) {
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                texts.append({QStringLiteral("MainWindow"), text, QStringLiteral("ui/main.ui")});
        }
    }
    return texts;
}

// Decodes a run of adjacent C++ string literals ("a" "b") with the usual escapes.
QString decodeLiterals(const QString& run) {
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString out;
    for (auto it = literal.globalMatch(run); it.hasNext();) {
        const QString body = it.next().captured(1);
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] != QLatin1Char('\\') || i + 1 == body.size()) {
                out += body[i];
                continue;
            }
            const QChar next = body[++i];
            out += next == QLatin1Char('n')   ? QChar(u'\n')
                   : next == QLatin1Char('t') ? QChar(u'\t')
                                              : next;
        }
    }
    return out;
}

// translate("VellinorApp", "...") and QT_TRANSLATE_NOOP("VellinorApp", "...") in the
// window's code and in the core services.
QList<SourceText> codeTexts() {
    static const QRegularExpression marked(QStringLiteral(
        R"re((?:translate|QT_TRANSLATE_NOOP)\s*\(\s*"VellinorApp"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re"));
    QList<SourceText> texts;
    const QDir source(app_test::sourceDir());
    for (const char* dir : {"app", "vellinor_core"}) {
        QDirIterator it(source.filePath(QString::fromLatin1(dir)), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString code = QString::fromUtf8(file.readAll());
            for (auto m = marked.globalMatch(code); m.hasNext();)
                texts.append({QStringLiteral("VellinorApp"), decodeLiterals(m.next().captured(1)),
                              source.relativeFilePath(path)});
        }
    }
    return texts;
}

class CatalogueCoverageTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CatalogueCoverageTest, EveryFormAndCodeTextIsTranslated) {
    QTranslator catalogue;
    const QString file = QStringLiteral("lang_%1.qm").arg(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(catalogue.load(file, QDir(app_test::buildDir()).filePath("resources/lang")))
        << file.toStdString();

    const QList<SourceText> form = formTexts();
    const QList<SourceText> code = codeTexts();
    // Guard against a collector that silently finds nothing.
    ASSERT_GT(form.size(), 50);
    ASSERT_GT(code.size(), 15);
    for (const QList<SourceText>& texts : {form, code}) {
        for (const SourceText& t : texts) {
            EXPECT_FALSE(
                catalogue.translate(t.context.toUtf8().constData(), t.text.toUtf8().constData())
                    .isEmpty())
                << file.toStdString() << " lacks [" << t.context.toStdString() << "] \""
                << t.text.toStdString() << "\" from " << t.where.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatalogueCoverageTest, ::testing::Values("en", "pt"));

TEST(SpanishCatalogue, LoadsAndTranslatesNothing) {
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral("lang_es.qm"),
                               QDir(app_test::buildDir()).filePath("resources/lang")));
    EXPECT_TRUE(catalogue.translate("VellinorApp", "Archivo").isEmpty());
    EXPECT_TRUE(catalogue.translate("MainWindow", "Idioma:").isEmpty());
}

// The renderings the menus, the about box and the compliance badge rely on.
TEST(FixedTranslations, MenuAndAboutTexts) {
    QTranslator en, pt;
    const QString dir = QDir(app_test::buildDir()).filePath("resources/lang");
    ASSERT_TRUE(en.load(QStringLiteral("lang_en.qm"), dir));
    ASSERT_TRUE(pt.load(QStringLiteral("lang_pt.qm"), dir));
    const struct {
        const char* context;
        const char* source;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {"VellinorApp", "Salir", "Exit", "Salir"},
        {"VellinorApp", "Limpiar Portapapeles", "Clear Clipboard", "Portapapeles Limpiar"},
        {"VellinorApp", "Idioma", "Language", "Linguagem"},
        {"VellinorApp", "Portapapeles Limpio", "Clean clipboard", "Portapapeles Limpio"},
        {"VellinorApp", "El portapapeles ha sido borrado por seguridad.",
         "The clipboard has been cleared for security reasons.",
         "Os porta-papeles foram borrados por segurança."},
        {"VellinorApp", "Acerca de Vellinor", "About Vellinor", "Sobre o Vellinor"},
        {"VellinorApp",
         "Bloqueado por Política:", "Blocked by Policy:", "Bloqueado pela política:"},
        {"MainWindow", "Idioma:", "Language:", "Linguagem:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(en.translate(c.context, c.source), QString::fromUtf8(c.english)) << c.source;
        EXPECT_EQ(pt.translate(c.context, c.source), QString::fromUtf8(c.portuguese)) << c.source;
    }
}

} // namespace
