#include "appearance.h"

#include "app/language.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace
{

// First choice first; each has the widths the form's cells, captions and buttons were
// measured with.
const char* const kInterfaceFaces[] = {"Liberation Sans", "Arimo", "Arial", "Carlito"};
constexpr int kInterfacePointSize = 8;
const char* const kNarrowFaces[] = {"Liberation Sans Narrow", "Arial Narrow"};

} // namespace

void applyInterfaceFont(QApplication& app)
{
    Q_UNUSED(app)
    QFont font = QApplication::font();
    const QStringList families = QFontDatabase().families();
    for (const char* face : kInterfaceFaces) {
        const QString name = QString::fromLatin1(face);
        if (families.contains(name, Qt::CaseInsensitive)) {
            font.setFamily(name);
            break;
        }
    }
    font.setPointSize(kInterfacePointSize);
    QApplication::setFont(font);
}

bool installQtTranslation(QApplication& app)
{
    Q_UNUSED(app)
    // The program speaks Russian whatever the desktop's language is, until the operator or the
    // command line chooses another.
    return Language::apply(QString::fromLatin1(Language::kRussian));
}

void applyStepTableFont(QWidget* table)
{
    const QStringList families = QFontDatabase().families();
    for (const char* face : kNarrowFaces) {
        const QString name = QString::fromLatin1(face);
        if (families.contains(name, Qt::CaseInsensitive)) {
            QFont font = table->font();
            font.setFamily(name);
            font.setPointSize(kInterfacePointSize);
            table->setFont(font);
            return;
        }
    }
}
