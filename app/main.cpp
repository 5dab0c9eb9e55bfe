#include "startup.h"
#include "tervalink.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTranslator translator;
    installTranslation(translator);
    Tervalink window;
    window.show();
    return application.exec();
}
