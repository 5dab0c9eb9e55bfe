// SPDX-License-Identifier: GPL-3.0-or-later
// The about and help boxes of the "Pomoc" menu: their exact texts, the version written with a
// point whatever the locale, the build stamp, and how the boxes are shown.
#include "formtestsupport.h"

#include <QAction>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <clocale>

namespace {

const char kHelpText[] =
    "Pomoc programu Tervalink\n"
    "\n"
    "Program Tervalink służy do konfigurowania parametrów w rejestratorze danych \"Kestrolog\".\n"
    "Aby połączyć się z Kestrologem należy wykonać następujące czynności w podanej kolejności:\n"
    "1. Podłączyć Kestrolog poprzez kabel USB do komputera,\n"
    "2. Włączyć program Tervalink,\n"
    "3. Wybrać port, do którego dołączony jest Kestrolog. Zwykle właściwy port powinien być "
    "wybrany od razu po włączeniu programu, jeśli jednak tak nie jest lub program włączono przed "
    "podłączeniem Kestrologa należy kliknąć przycisk \"Przeskanuj\" i spróbować połączyć się z "
    "właściwym portem. Zwykle powinien być jeden wykryty port,\n"
    "Jeśli na liście jest więcej niż jeden port, można kliknąć prawym przyciskiem myszki na \"Mój "
    "Komputer\" i z rozwijanej listy wybrać \"Właściwości\", dalej \"Zaawansowane ustawienia "
    "systemu\" i w zakładkce \"Sprzęt\" kliknąć przycisk \"Menedżer urządzeń\". Z listy rozwinąć "
    "pozycję \"Porty (COM i LPT)\" - port, do którego jest podłączony Kestrolog będzie miał nazwę "
    "rozpoczynającą się od \"USB Serial Port\",\n"
    "4. Kliknąć przycisk \"Połącz\",\n"
    "5. Kestrolog automatycznie zostanie wykryty i połączy się z programem Tervalink";

// The same steps for Linux: the device names, the dialout group, and what takes a new adapter
// away (brltty, ModemManager) in place of the Windows dialogs.
const char kLinuxHelpText[] =
    "Pomoc programu Tervalink\n"
    "\n"
    "Program Tervalink służy do konfigurowania parametrów w rejestratorze danych \"Kestrolog\".\n"
    "Aby połączyć się z Kestrologem należy wykonać następujące czynności w podanej kolejności:\n"
    "1. Podłączyć Kestrolog poprzez kabel USB do komputera,\n"
    "2. Włączyć program Tervalink,\n"
    "3. Wybrać port, do którego dołączony jest Kestrolog. Zwykle właściwy port powinien być "
    "wybrany od razu po włączeniu programu, jeśli jednak tak nie jest lub program włączono przed "
    "podłączeniem Kestrologa należy kliknąć przycisk \"Przeskanuj\" i spróbować połączyć się z "
    "właściwym portem. Zwykle powinien być jeden wykryty port,\n"
    "Jeśli na liście jest więcej niż jeden port, należy odłączyć Kestrolog, kliknąć przycisk "
    "\"Przeskanuj\" i sprawdzić, który port zniknął z listy - to port Kestrologa, o nazwie "
    "zaczynającej się od \"ttyUSB\" lub \"ttyACM\". Potem podłączyć Kestrolog z powrotem i "
    "jeszcze raz kliknąć \"Przeskanuj\",\n"
    "Jeśli lista pozostaje pusta, a pasek stanu mówi o braku uprawnień (grupa dialout), należy "
    "dodać swoje konto do grupy \"dialout\" poleceniem \"sudo usermod -aG dialout $USER\", "
    "wylogować się i zalogować ponownie. Jeśli port Kestrologa pojawia się tylko na chwilę i "
    "znika, zajmuje go program \"brltty\" (obsługa monitorów brajlowskich) - jeśli nie jest "
    "używany, można go usunąć poleceniem \"sudo apt remove brltty\". Jeśli pierwsze połączenie "
    "tuż po podłączeniu Kestrologa się nie udaje, port sprawdza program \"ModemManager\" - "
    "należy odczekać 10 sekund i spróbować ponownie,\n"
    "4. Kliknąć przycisk \"Połącz\",\n"
    "5. Kestrolog automatycznie zostanie wykryty i połączy się z programem Tervalink";

const char kPurpose[] =
    "Program Tervalink służy do konfigurowania parametrów w rejestratorze danych \"Kestrolog\".";

// Number formatting of a locale that writes 2,2: Polish where the system has it.
bool setCommaNumericLocale()
{
    for (const char *name : {"pl_PL.UTF-8", "pl_PL.utf8", "pl_PL", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    return false;
}

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void aboutBox_data();
    void aboutBox();
    void helpBox();
    void boxesCanBeOpenedAgain();

private:
    static bool openOne(QAction *action, ModalAnswerer::Box *box);

    std::unique_ptr<Tervalink> m_window;
};

void TestBoxes::initTestCase()
{
    m_window = newWindowAfterScan();
    QVERIFY2(m_window, "the start-up scan did not end");
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBoxes::cleanupTestCase()
{
    m_window.reset();
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

// Triggers the action and answers its box; false unless exactly one box opened.
bool TestBoxes::openOne(QAction *action, ModalAnswerer::Box *box)
{
    const QVector<ModalAnswerer::Box> boxes = answerBoxes([action] { action->trigger(); });
    if (boxes.size() != 1)
        return false;
    *box = boxes.first();
    return true;
}

void TestBoxes::aboutBox_data()
{
    QTest::addColumn<bool>("commaLocale");
    QTest::newRow("C locale") << false;
    QTest::newRow("Polish locale, decimal comma") << true;
}

void TestBoxes::aboutBox()
{
    QFETCH(bool, commaLocale);
    if (commaLocale) {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        QCOMPARE(QLocale().toString(2.2, 'f', 1), QString("2,2"));
        if (!setCommaNumericLocale())
            qInfo("no locale with a decimal comma installed; only Qt's default locale is Polish");
    } else {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_NUMERIC, "C");
    }

    ModalAnswerer::Box box;
    QVERIFY2(openOne(m_window->form()->actionO_programie, &box), "not exactly one box");
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.applicationModal);
    QVERIFY(!box.hasParent);

    const QStringList lines = box.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(0), QString("Tervalink, wersja 2.2"));
    QCOMPARE(lines.at(1), QString());
    const QRegularExpression stamp(QStringLiteral(
        "^skompilowano [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    QVERIFY2(stamp.match(lines.at(2)).hasMatch(), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QString());
    for (int i = 4; i <= 7; ++i)
        QVERIFY2(!lines.at(i).trimmed().isEmpty(),
                 qPrintable(QString("credits line %1").arg(i + 1)));
    // The address the save failure box names too.
    QVERIFY2(lines.mid(4, 4).contains(
                 QString::fromUtf8("Zgłoszenia błędów i pytania: " TERVALINK_CONTACT_ADDRESS)),
             qPrintable(lines.mid(4, 4).join('\n')));
    // The licence the program is given under, in the credits as in the package's metadata.
    QCOMPARE(lines.at(7),
             QString::fromUtf8(
                 "Wolne oprogramowanie na licencji GPL-3.0-or-later, bez żadnej gwarancji"));
    QCOMPARE(lines.at(8), QString());
    QCOMPARE(lines.at(9), QString::fromUtf8(kPurpose));
    QCOMPARE(lines.at(10), QString());

    // The stamp is the moment of building: a real date, not in the future.
    const QString stampText = lines.at(2).mid(int(qstrlen("skompilowano ")));
    const QDateTime built =
        QLocale::c().toDateTime(stampText.simplified(), QStringLiteral("MMM d yyyy HH:mm:ss"));
    QVERIFY2(built.isValid(), qPrintable(stampText));
    QVERIFY(built <= QDateTime::currentDateTime().addDays(1));
}

// The box shows the text of the system it runs on; both texts are the program's own.
void TestBoxes::helpBox()
{
    ModalAnswerer::Box box;
    QVERIFY2(openOne(m_window->form()->actionPomoc, &box), "not exactly one box");
#ifdef Q_OS_WIN
    QCOMPARE(box.text, QString::fromUtf8(kHelpText));
#else
    QCOMPARE(box.text, QString::fromUtf8(kLinuxHelpText));
#endif
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.applicationModal);
    QVERIFY(!box.hasParent);

    QCOMPARE(Tervalink::helpText(Tervalink::HelpFor::Windows), QString::fromUtf8(kHelpText));
    QCOMPARE(Tervalink::helpText(Tervalink::HelpFor::Linux), QString::fromUtf8(kLinuxHelpText));
    const QStringList windows = QString::fromUtf8(kHelpText).split(QLatin1Char('\n'));
    QCOMPARE(windows.size(), 10);
    QCOMPARE(windows.at(1), QString());
    QVERIFY(!windows.last().endsWith(QLatin1Char('.')));
    // The same steps around one more paragraph: only what finds the port differs.
    const QStringList onLinux = QString::fromUtf8(kLinuxHelpText).split(QLatin1Char('\n'));
    QCOMPARE(onLinux.size(), 11);
    QCOMPARE(onLinux.mid(0, 7), windows.mid(0, 7));
    QCOMPARE(onLinux.mid(9), windows.mid(8));
}

// Each box is made for its call: both open again, any number of times, with the same text.
void TestBoxes::boxesCanBeOpenedAgain()
{
    Ui::Tervalink *ui = m_window->form();
    const QVector<ModalAnswerer::Box> boxes = answerBoxes([ui] {
        ui->actionPomoc->trigger();
        ui->actionO_programie->trigger();
        ui->actionPomoc->trigger();
        ui->actionO_programie->trigger();
    });
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(boxes.at(2).text, boxes.at(0).text);
    QCOMPARE(boxes.at(3).text, boxes.at(1).text);
    QVERIFY(m_window->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

FORM_TEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
