// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "preflightcheck.h"
#include "readingplots.h"
#include "recorderhistory.h"
#include "startup.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QTranslator>

// Answers --help and --version before any display is needed; otherwise sets up application, look,
// translator and window in that order and runs the event loop.
int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = commandline::answerWithoutWindow(argc, argv))
        return *exitCode;
    // Declared before the translator and the window, so it is destroyed after both.
    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    setUpApplication();
    QTranslator translator;
    installTranslation(translator);
    Tervalink window;
    new RecorderHistory(window); // the window owns it
    attachReadingPlots(window);
    attachPreflightCheck(window);
    // fixFormFonts() reaches only the child widgets that exist by now.
    prepareWindow(window, window.form()->menuPlik, window.form()->actionZako_cz);
    window.show();
    return application->exec();
}
