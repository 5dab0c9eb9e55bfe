// SPDX-License-Identifier: GPL-3.0-or-later
// The about and help boxes of the "Pomoc" menu.
#include "tervalink.h"

#include "state.h"

#include <QMessageBox>

namespace {
// Both menu boxes end here. The caller hands over finished, translated text, and the call returns
// only when the user has closed the box. Until then exec() runs its own event loop, so timers and
// queued slots of the program still run behind it.
void showInformation(const QString &text)
{
    QMessageBox box;
    // The text format stays at Qt's automatic choice: text with something like an HTML tag before
    // its first line break would be shown as rich text, where \n no longer breaks lines. Both
    // texts rely on \n, so keep tags out of them and out of their translations.
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setIcon(QMessageBox::Information);
    box.exec();
}
} // namespace

// Joins separately translated pieces with +, so each arg() fills only the piece it is called on:
// the %1 in the last text takes the contact address, not the version. A plain %1 formats a number
// in the C locale (%L1 would follow the user's), and 'f' with precision 1 turns 2 into "2.0"; a
// second decimal would be rounded away. __DATE__ and __TIME__ are fixed when this source is
// compiled, so rebuilding only other sources leaves the old stamp.
void Tervalink::o_programieHandler()
{
    // The version always with a point and one decimal, whatever the user's locale.
    const QString text =
        tr("Tervalink, wersja ") + QStringLiteral("%1").arg(programVersion, 0, 'f', 1) +
        QStringLiteral("\n\n") + tr("skompilowano ") +
        QStringLiteral("%1 %2").arg(QLatin1String(__DATE__), QLatin1String(__TIME__)) +
        QStringLiteral("\n\n") +
        tr("Tervalink - program konfiguracyjny rejestratora Kestrolog\n"
           "Autorzy: zespół projektu Tervalink\n"
           "Zgłoszenia błędów i pytania: %1\n"
           "Wolne oprogramowanie na licencji GPL-3.0-or-later, bez żadnej gwarancji\n"
           "\n"
           "Program Tervalink służy do konfigurowania parametrów w rejestratorze "
           "danych \"Kestrolog\".\n")
            .arg(QLatin1String(kContactAddress));
    showInformation(text);
}

// Both texts are always built in, so that the catalogue holds both whatever system it is made
// on; the Windows one names the system's own dialogs, the Linux one the device names, the
// dialout group and the programs that take a new adapter away (the README says the same).
QString Tervalink::helpText(HelpFor system)
{
    // Each text is one tr() call, and the whole joined literal is its catalogue key: change one
    // character and the lookup misses until the catalogue is updated, showing the Polish source.
    // Adjacent literals join without a space, so each piece carries its own. The steps common to
    // both systems are written out twice; edit them in both.
    if (system == HelpFor::Windows)
        return tr(
            "Pomoc programu Tervalink\n"
            "\n"
            "Program Tervalink służy do konfigurowania parametrów w rejestratorze danych "
            "\"Kestrolog\".\n"
            "Aby połączyć się z Kestrologem należy wykonać następujące czynności w podanej "
            "kolejności:\n"
            "1. Podłączyć Kestrolog poprzez kabel USB do komputera,\n"
            "2. Włączyć program Tervalink,\n"
            "3. Wybrać port, do którego dołączony jest Kestrolog. Zwykle właściwy port powinien "
            "być "
            "wybrany od razu po włączeniu programu, jeśli jednak tak nie jest lub program włączono "
            "przed podłączeniem Kestrologa należy kliknąć przycisk \"Przeskanuj\" i spróbować "
            "połączyć się z właściwym portem. Zwykle powinien być jeden wykryty port,\n"
            "Jeśli na liście jest więcej niż jeden port, można kliknąć prawym przyciskiem myszki "
            "na "
            "\"Mój Komputer\" i z rozwijanej listy wybrać \"Właściwości\", dalej \"Zaawansowane "
            "ustawienia systemu\" i w zakładkce \"Sprzęt\" kliknąć przycisk \"Menedżer urządzeń\". "
            "Z listy rozwinąć pozycję \"Porty (COM i LPT)\" - port, do którego jest podłączony "
            "Kestrolog będzie miał nazwę rozpoczynającą się od \"USB Serial Port\",\n"
            "4. Kliknąć przycisk \"Połącz\",\n"
            "5. Kestrolog automatycznie zostanie wykryty i połączy się z programem Tervalink");
    // Reached for every value other than HelpFor::Windows.
    return tr(
        "Pomoc programu Tervalink\n"
        "\n"
        "Program Tervalink służy do konfigurowania parametrów w rejestratorze danych "
        "\"Kestrolog\".\n"
        "Aby połączyć się z Kestrologem należy wykonać następujące czynności w podanej "
        "kolejności:\n"
        "1. Podłączyć Kestrolog poprzez kabel USB do komputera,\n"
        "2. Włączyć program Tervalink,\n"
        "3. Wybrać port, do którego dołączony jest Kestrolog. Zwykle właściwy port powinien być "
        "wybrany od razu po włączeniu programu, jeśli jednak tak nie jest lub program włączono "
        "przed podłączeniem Kestrologa należy kliknąć przycisk \"Przeskanuj\" i spróbować "
        "połączyć się z właściwym portem. Zwykle powinien być jeden wykryty port,\n"
        "Jeśli na liście jest więcej niż jeden port, należy odłączyć Kestrolog, kliknąć przycisk "
        "\"Przeskanuj\" i sprawdzić, który port zniknął z listy - to port Kestrologa, o nazwie "
        "zaczynającej się od \"ttyUSB\" lub \"ttyACM\". Potem podłączyć Kestrolog z powrotem i "
        "jeszcze raz kliknąć \"Przeskanuj\",\n"
        "Jeśli lista pozostaje pusta, a pasek stanu mówi o braku uprawnień (grupa dialout), należy "
        "dodać swoje konto do grupy \"dialout\" poleceniem \"sudo usermod -aG dialout $USER\", "
        "wylogować się i zalogować ponownie. Jeśli port Kestrologa pojawia się tylko na chwilę i "
        "znika, zajmuje go program \"brltty\" (obsługa monitorów brajlowskich) - jeśli nie jest "
        "używany, można go usunąć poleceniem \"sudo apt remove brltty\". Jeśli pierwsze "
        "połączenie tuż po podłączeniu Kestrologa się nie udaje, port sprawdza program "
        "\"ModemManager\" - należy odczekać 10 sekund i spróbować ponownie,\n"
        "4. Kliknąć przycisk \"Połącz\",\n"
        "5. Kestrolog automatycznie zostanie wykryty i połączy się z programem Tervalink");
}

// The system is chosen at compile time. Q_OS_WIN comes from Qt's headers, so one must be included
// above, or a Windows build would silently show the Linux text.
void Tervalink::pomocHandler()
{
#ifdef Q_OS_WIN
    showInformation(helpText(HelpFor::Windows));
#else
    // Any target that is not Windows lands here, macOS included.
    showInformation(helpText(HelpFor::Linux));
#endif
}
