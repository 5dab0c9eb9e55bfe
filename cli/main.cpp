// SPDX-License-Identifier: GPL-3.0-or-later
// tervalink-cli: backs up, restores, checks and watches a Kestrolog from a terminal or a
// script, through the same link layer as the window.
#include "arguments.h"
#include "catalogue.h"
#include "commands.h"
#include "help.h"
#include "program.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTranslator>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int)
{
    stopRequested = 1;
}

// Ctrl+C, a closed terminal or a kill ask the running command to end cleanly: a stream is
// stopped and the port closed before the program exits.
void installStopSignals()
{
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
#ifdef SIGHUP
    std::signal(SIGHUP, onStopSignal);
#endif
}

bool verbose = false;

// The wire trace (qDebug) and Qt's own warnings only with --verbose.
void printMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (!verbose && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg))
        return;
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// The English catalogue beside an installed program or at the top of the build tree; checked as
// the window checks it, so that a damaged one leaves the texts Polish instead of bringing the
// program down.
void loadEnglish(QTranslator &translator)
{
    loadCatalogueBesideProgram(
        translator, QStringLiteral("Tervalink_en"),
        {QStringLiteral(TERVALINK_INSTALLED_CATALOGUE), QStringLiteral(TERVALINK_BUILD_CATALOGUE)});
    QCoreApplication::installTranslator(&translator);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");

    QTranslator translator;
    if (localeWantsEnglish())
        loadEnglish(translator);

    cli::Options options;
    QString problem;
    if (!cli::parseArguments(QCoreApplication::arguments().mid(1), &options, &problem)) {
        err << "tervalink-cli: " << problem << '\n' << cli::helpPointer() << '\n';
        return cli::ExitUsage;
    }
    if (options.help) {
        out << cli::helpText();
        return cli::ExitOk;
    }
    if (options.version) {
        out << cli::versionText();
        return cli::ExitOk;
    }

    verbose = options.verbose;
    qInstallMessageHandler(printMessage);
    installStopSignals();
    return cli::run(options, out, err, [] { return stopRequested != 0; });
}
