// SPDX-License-Identifier: GPL-3.0-or-later
// The English catalogue "Tervalink_en" as start-up finds it: from the working directory only,
// under Qt's fallbacks for the name, partly or not at all, and never harmful when damaged.
#include "formtestsupport.h"
#include "startup.h"
#include "workingdirectory.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

namespace {

// One text of the window in its Polish source form and in the catalogue's English.
struct Sample
{
    // The key that ties three places together: this table, the branches of shownSample() and the
    // lists of English ids in catalogue_data(). A new sample needs a branch there, or it shows as
    // "<unknown sample ...>" and fails.
    const char *id;
    const char *polish;
    const char *english;
};

// Order matters, as one window serves all samples in turn: the two that act on it, by a failed
// connect attempt and by opening a box, come after those that only read a text.
const QVector<Sample> kSamples = {
    {"menu", "Plik", "File"},
    {"action", "Zakończ", "Exit"},
    {"connect button", "Połącz", "Connect"},
    {"save button", "Zapisz", "Save"},
    {"tool tip", "Ponowne przeskanowanie\nwszystkich portów w komputerze",
     "Scan all ports\nof this computer again"},
    {"tab", "Konf 1", "Conf 1"},
    {"group title", "Dane odczytane", "Readings"},
    {"indicator",
     "<html><head/><body><p align=\"center\"><span style=\" color:#000000;\">NIE "
     "POŁĄCZONY</span></p></body></html>",
     "<html><head/><body><p align=\"center\"><span style=\" color:#000000;\">NOT "
     "CONNECTED</span></p></body></html>"},
    {"status bar", "Blad", "Error"},
    {"about box", "Tervalink, wersja 2.2", "Tervalink, version 2.2"},
};

// Reads most texts straight from the form, but has to provoke the last two. It returns an odd text
// instead of failing by itself, so that the caller's comparison reports what was found.
QString shownSample(Tervalink &window, const QString &id)
{
    Ui::Tervalink *ui = window.form();
    if (id == QLatin1String("menu"))
        return ui->menuPlik->title();
    if (id == QLatin1String("action"))
        return ui->actionZako_cz->text();
    if (id == QLatin1String("connect button"))
        return ui->polacz->text();
    if (id == QLatin1String("save button"))
        return ui->settings_b->text();
    if (id == QLatin1String("tool tip"))
        return ui->rescan->toolTip();
    if (id == QLatin1String("tab"))
        return ui->tabWidget->tabText(ui->tabWidget->indexOf(ui->tab));
    if (id == QLatin1String("group title"))
        return ui->groupBoxReadData->title();
    if (id == QLatin1String("indicator"))
        return ui->connected_l->text();
    if (id == QLatin1String("status bar")) {
        // A connect attempt with no port in the list fails and says so in the status bar: its
        // first word, before the reason.
        ui->com_number->clear();
        // Emptying the list makes the attempt fail even on a machine whose scan listed an adapter.
        // click() runs the connected slots before it returns, so the message can be read at once.
        ui->polacz->click();
        return ui->statusBar->currentMessage().section(QLatin1Char(':'), 0, 0);
    }
    if (id == QLatin1String("about box")) {
        const QVector<ModalAnswerer::Box> boxes =
            answerBoxes([ui] { ui->actionO_programie->trigger(); });
        // Only the first line is compared. Any count but one gives a text such as "<0 boxes>",
        // which matches neither language and puts the count into the failure message.
        return boxes.size() == 1 ? boxes.first().text.section(QLatin1Char('\n'), 0, 0)
                                 : QStringLiteral("<%1 boxes>").arg(boxes.size());
    }
    return QStringLiteral("<unknown sample %1>").arg(id);
}

// What is put as "Tervalink_en..." into the working directory before start-up.
enum class Catalogue { None, Full, FullWithoutSuffix, Partial, Garbage, Truncated, Empty };

// A file that cannot be opened reads as empty, the same as one without content; callers must check
// the size where that matters.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// True only if every byte was taken. An empty array still creates the file: 0 bytes written equals
// size 0, which the Empty case relies on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Pseudo-random bytes from a fixed seed, so a failure repeats with the same file on every run.
QByteArray garbage(int size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (char &b : bytes) {
        // Unsigned arithmetic wraps at 2^32 by definition. From 12345 the first state is
        // 3554416254; shifted right by 16 that is 54236, whose low byte, 0xDC, becomes the first
        // byte.
        state = state * 1103515245u + 12345u;
        b = char(state >> 16);
    }
    return bytes;
}

// The translator of one start-up; it is taken out of the application again however the test
// ends, so that every case starts from a Polish application.
class Startup
{
public:
    // The file is looked for during construction, so the working directory must already be the one
    // under test.
    Startup() { installTranslation(m_translator); }
    ~Startup() { QCoreApplication::removeTranslator(&m_translator); }
    bool loadedSomething() const { return !m_translator.isEmpty(); }

private:
    QTranslator m_translator;
};

} // namespace

// Lets the enum travel through addColumn() and QFETCH. It must stand outside the unnamed namespace
// and before the first use as a column type.
Q_DECLARE_METATYPE(Catalogue)

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void catalogue_data();
    void catalogue();
    void catalogueIsComplete();
    void bothHelpTextsTranslated();
    void aboutBoxNamesTheContactInEnglish();
};

void TestTranslation::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(TERVALINK_EN_QM)), TERVALINK_EN_QM);
    QVERIFY2(QFile::exists(QStringLiteral(TERVALINK_PARTIAL_QM)), TERVALINK_PARTIAL_QM);
    // The baseline: without a translator, translate() hands back the source text. A catalogue
    // already installed here would make the rows that expect Polish meaningless.
    QVERIFY(QCoreApplication::translate("Tervalink", "Plik") == QLatin1String("Plik"));
}

void TestTranslation::catalogue_data()
{
    QTest::addColumn<Catalogue>("catalogue");
    QTest::addColumn<QStringList>("english"); // ids of the samples shown in English

    QStringList all;
    for (const Sample &s : kSamples)
        all << QLatin1String(s.id);

    QTest::newRow("catalogue in the working directory") << Catalogue::Full << all;
    QTest::newRow("Qt's fallback: name without suffix") << Catalogue::FullWithoutSuffix << all;
    QTest::newRow("catalogue elsewhere, none here") << Catalogue::None << QStringList();
    // Three of the ten samples turn English; the other seven must fall back to Polish one by one,
    // though a translator is installed.
    QTest::newRow("catalogue covering three keys")
        << Catalogue::Partial << QStringList{"menu", "connect button", "status bar"};
    QTest::newRow("garbage bytes") << Catalogue::Garbage << QStringList();
    QTest::newRow("cut-off catalogue") << Catalogue::Truncated << QStringList();
    QTest::newRow("empty file") << Catalogue::Empty << QStringList();
}

void TestTranslation::catalogue()
{
    QFETCH(Catalogue, catalogue);
    QFETCH(QStringList, english);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray full = readFile(QStringLiteral(TERVALINK_EN_QM));
    // Guards against an unreadable catalogue, which readFile() reports as empty: the Truncated row
    // would then pass without having tested a cut-off file.
    QVERIFY(full.size() > 100);
    const QString qm = dir.filePath(QStringLiteral("Tervalink_en.qm"));
    switch (catalogue) {
    case Catalogue::None:
        break;
    case Catalogue::Full:
        QVERIFY(writeFile(qm, full));
        break;
    case Catalogue::FullWithoutSuffix:
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Tervalink_en")), full));
        break;
    case Catalogue::Partial:
        QVERIFY(writeFile(qm, readFile(QStringLiteral(TERVALINK_PARTIAL_QM))));
        break;
    case Catalogue::Garbage:
        QVERIFY(writeFile(qm, garbage(4096)));
        break;
    case Catalogue::Truncated:
        // The first half still begins like a real catalogue. The row expects it to be refused as a
        // whole, not to yield the texts that survived.
        QVERIFY(writeFile(qm, full.left(full.size() / 2)));
        break;
    case Catalogue::Empty:
        QVERIFY(writeFile(qm, QByteArray()));
        break;
    }

    // Declared before the window and so destroyed after it, on an early return too: the translator
    // outlives the window that uses it.
    std::unique_ptr<Startup> startup;
    std::unique_ptr<Tervalink> window;
    {
        WorkingDirectory inDir(dir.path());
        QVERIFY(inDir.entered());
        // Installed before the window is built, so that the texts set during construction already
        // pass through the translator.
        startup = std::make_unique<Startup>();
        window = newWindowAfterScan();
    }
    QVERIFY2(window, "the start-up scan did not end");
    // A row that lists any English sample needs a loaded catalogue, and a row that lists none
    // needs an empty translator. Damaged files are thus checked here as well as by the texts
    // shown.
    QCOMPARE(startup->loadedSomething(), !english.isEmpty());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QString("Tervalink v.2.2"));

    for (const Sample &s : kSamples) {
        const bool inEnglish = english.contains(QLatin1String(s.id));
        const QString expected = QString::fromUtf8(inEnglish ? s.english : s.polish);
        const QString shown = shownSample(*window, QLatin1String(s.id));
        QVERIFY2(
            shown == expected,
            qPrintable(QString("%1: shown \"%2\", expected \"%3\"").arg(s.id, shown, expected)));
    }
}

// Every text of the catalogue is finished and compiled into the .qm: none falls back to Polish
// by accident.
void TestTranslation::catalogueIsComplete()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(TERVALINK_EN_QM)));
    QFile source(QStringLiteral(TERVALINK_EN_TS));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&source);
    int messages = 0;
    // Carried from one element to the next: in a .ts message the source comes before its
    // translation.
    QString sourceText;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            sourceText = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            // Finished messages carry no type attribute; "unfinished", "vanished" and "obsolete"
            // all fail here.
            QVERIFY2(xml.attributes().value(QLatin1String("type")).isEmpty(),
                     qPrintable("not finished: " + sourceText));
            const QString english = xml.readElementText();
            QVERIFY2(!english.isEmpty(), qPrintable("empty: " + sourceText));
            // The translator is asked directly, without being installed. It answers an unknown
            // text with an empty string, not with the Polish, so a message left out of the .qm
            // cannot pass.
            QCOMPARE(translator.translate("Tervalink", sourceText.toUtf8().constData()), english);
        }
    }
    // atEnd() is also true after a parse error, so only this check tells a file read to its end
    // from one broken off midway.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Keeps the test from passing on a source file in which the loop found little or nothing to
    // check.
    QVERIFY(messages > 100);
}

// The catalogue is made on one system but serves both: each help text has its English.
void TestTranslation::bothHelpTextsTranslated()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(TERVALINK_EN_QM)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString windows = Tervalink::helpText(Tervalink::HelpFor::Windows);
    const QString onLinux = Tervalink::helpText(Tervalink::HelpFor::Linux);
    // Removed before the first check on the texts, because a failing QVERIFY returns at once and
    // would skip it.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(windows.startsWith(QLatin1String("Tervalink help\n")), qPrintable(windows));
    QVERIFY(windows.contains(QLatin1String("Device Manager")));
    QVERIFY2(onLinux.startsWith(QLatin1String("Tervalink help\n")), qPrintable(onLinux));
    QVERIFY(onLinux.contains(QLatin1String("sudo usermod -aG dialout $USER")));
    QVERIFY(!onLinux.contains(QLatin1String("Device Manager")));
}

// The contact address is filled into the credits after translation: the English text keeps the
// place for it, and names the licence as the Polish one does.
void TestTranslation::aboutBoxNamesTheContactInEnglish()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(TERVALINK_EN_QM)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    std::unique_ptr<Tervalink> window = newWindowAfterScan();
    QVERIFY2(window, "the start-up scan did not end");
    const QVector<ModalAnswerer::Box> boxes =
        answerBoxes([&window] { window->form()->actionO_programie->trigger(); });
    // The window goes before the translator is removed, and both before the checks; the boxes hold
    // copies of the texts.
    window.reset();
    QCoreApplication::removeTranslator(&translator);
    // Must come before first(), which may not be called on an empty vector.
    QCOMPARE(boxes.size(), 1);
    // The line breaks on both sides require the address to end its line, with nothing before or
    // after the sentence.
    QVERIFY2(boxes.first().text.contains(
                 QStringLiteral("\nBug reports and questions: " TERVALINK_CONTACT_ADDRESS "\n")),
             qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.contains(QStringLiteral(
                 "\nFree software under the GPL-3.0-or-later licence, without any warranty\n")),
             qPrintable(boxes.first().text));
}

FORM_TEST_MAIN(TestTranslation)
#include "tst_translation.moc"
