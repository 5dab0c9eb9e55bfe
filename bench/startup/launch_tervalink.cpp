// SPDX-License-Identifier: GPL-3.0-or-later
// Tervalink's own start-up, as in app/main.cpp, up to the first paint of its window.
#include "firstpaint.h"
#include "startup.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    FirstPaintReporter reporter;
    setUpApplication();
    QTranslator translator;
    installTranslation(translator);
    Tervalink window;
    prepareWindow(window, window.form()->menuPlik, window.form()->actionZako_cz);
    window.show();
    return application->exec();
}
