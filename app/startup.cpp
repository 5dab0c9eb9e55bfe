#include "startup.h"

#include <QCoreApplication>
#include <QTranslator>

void installTranslation(QTranslator &translator)
{
    translator.load(QStringLiteral("Tervalink_en"));
    QCoreApplication::installTranslator(&translator);
}
