// Not compiled: read only by lupdate (target vellinor_gui_lupdate). Texts of the core
// services that lupdate cannot see where they are used, because they pass through a
// local helper named tr() in vellinor_core/analyzers/CrackTimeFormat.cpp.
#include <QtGlobal>

static const char* const core_texts[] = {
    QT_TRANSLATE_NOOP("VellinorApp", "Instantáneo"),
    QT_TRANSLATE_NOOP("VellinorApp", "Siglos"),
};
