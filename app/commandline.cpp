// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "startup.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTranslator>

namespace commandline {

Request requestOf(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-style, -reverse, -platformpluginpath): read as
    // clusters of one-letter options, "-reverse" would ask for the version and
    // "-platformpluginpath" for the help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({help, version});
    // Arguments the parser does not know are Qt's or nobody's: they are not an error.
    parser.parse(QStringList{QString()} + arguments);
    if (parser.isSet(help))
        return Request::Help;
    if (parser.isSet(version))
        return Request::Version;
    return Request::OpenWindow;
}

QString helpText()
{
    return QCoreApplication::translate(
        "Tervalink",
        "Użycie: tervalink [OPCJE]\n"
        "\n"
        "Konfiguracja rejestratora danych Kestrolog przez jego port szeregowy USB: odczyt\n"
        "i zapis parametrów, odczyty na żywo, próba zapalników.\n"
        "\n"
        "Opcje:\n"
        "  -h, --help     ta pomoc\n"
        "      --version  wersja programu\n"
        "\n"
        "Pozostałe argumenty są opcjami Qt (na przykład -platform, -style) albo są\n"
        "pomijane. Więcej: man tervalink.\n");
}

QString versionText()
{
    return QStringLiteral("tervalink %1\n").arg(QStringLiteral(TERVALINK_VERSION));
}

std::optional<int> answerWithoutWindow(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Request request = requestOf(arguments);
    if (request == Request::OpenWindow)
        return std::nullopt;

    // Without a display: an application object of Qt Core carries the translator, the same
    // catalogue the window would load.
    QCoreApplication application(argc, argv);
    QTranslator translator;
    installTranslation(translator);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << (request == Request::Help ? helpText() : versionText());
    out.flush();
    return out.status() == QTextStream::Ok ? 0 : 1;
}

} // namespace commandline
