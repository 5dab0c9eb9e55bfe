// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli dump": the recorder's parameters as a configuration file, on standard output or
// into a file that is written whole or not at all.
#include "commands.h"
#include "session.h"

#include "backupfile.h"
#include "protocol.h"

#include <QSaveFile>

namespace cli::commands {

using tervalinkport::RecorderLink;

namespace {

// The file's comment at its top: who wrote it, from which recorder, and how to read it.
QStringList header(const RecorderLink &link)
{
    return Text::
        tr("Konfiguracja Kestrologa zapisana przez tervalink-cli %1.\n"
           "Numer seryjny %2, oprogramowanie %3.\n"
           "\n"
           "Jeden parametr w wierszu: nazwa = wartość; po # komentarz: pole w oknie Tervalinka\n"
           "i dozwolone wartości. Tekst w cudzysłowie jest zapisywany dokładnie tak, jak stoi.\n"
           "\"tervalink-cli restore PLIK\" zapisuje do Kestrologa parametry, które się różnią.")
            .arg(QStringLiteral(TERVALINK_VERSION),
                 link.value(*kestrolog::parameterAt(kestrolog::address::kSerialNumber)),
                 link.firmware())
            .split(QLatin1Char('\n'));
}

} // namespace

int dump(Session &session)
{
    RecorderLink link;
    if (const int status = session.connect(link, true))
        return status;
    link.close();

    const QString text = backupfile::write(
        [&](const kestrolog::Parameter &p) { return link.value(p); }, header(link));
    const QString &output = session.options().output;
    QTextStream &out = session.out();
    if (output.isEmpty()) {
        out << text;
        out.flush();
        return ExitOk;
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        session.forgetPort();
        session.error(Text::tr("nie można zapisać pliku %1: %2").arg(output, file.errorString()));
        return ExitFile;
    }
    out << Text::tr("Konfiguracja Kestrologa (numer seryjny %1) z portu %2 zapisana w pliku %3")
               .arg(link.value(*kestrolog::parameterAt(kestrolog::address::kSerialNumber)),
                    session.portName(), output)
        << '\n';
    out.flush();
    return ExitOk;
}

} // namespace cli::commands
