#include "startup.h"

#include "catalogue.h"

#include <QCoreApplication>
#include <QTranslator>

void installTranslation(QTranslator &translator)
{
    loadCheckedCatalogue(translator, QStringLiteral("Tervalink_en"));
    QCoreApplication::installTranslator(&translator);
}
