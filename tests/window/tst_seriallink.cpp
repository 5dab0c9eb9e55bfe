// SPDX-License-Identifier: GPL-3.0-or-later
// The serial link of the window driven by clicks against recorder emulators on real
// pseudo-terminals: the port scan, connecting and disconnecting with the exact bytes on the
// wire, the line settings, a port held by another program or refused to the user, a port that
// does not answer, and a port that vanishes while it is open; what the status bar says about
// each.
#include "diagnosis.h"
#include "emulatorfixture.h"
#include "linkchecks.h"
#include "modalanswerer.h"
#include "otherprograms.h"
#include "portnames.h"
#include "privateruntime.h"
#include "rawport.h"
#include "windowdriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <numeric>

using namespace windowdriver;

namespace {
const QByteArray kStop = "ATS0\n";
const char kRedLook[] = "background-color: red; subcontrol-position: center";
const char kOrangeLook[] = "background-color: orange; subcontrol-position: center";
constexpr int kLastPortNumber = 255;
constexpr int kQuietMs = 300; // long enough for a reply or a repeated command to show up

// For failure messages: what the emulator received, and the end of its log.
QByteArray seen(const EmulatorProcess &emulator)
{
    return "transcript:\n" + emulator.transcript() + "\nemulator log (end):\n" +
           emulator.log().right(2000).toLocal8Bit();
}

QStringList listedNames(Tervalink &window)
{
    QStringList names;
    for (int i = 0; i < window.form()->com_number->count(); ++i)
        names << window.form()->com_number->itemText(i);
    return names;
}

// What the user sees of the link, plus the state behind it.
QStringList linkLook(Tervalink &window)
{
    const Ui::Tervalink *ui = window.form();
    return {ui->connected_l->text(), ui->connected_l->styleSheet(), ui->polacz->text(),
            QString::number(linkState)};
}

QStringList notConnectedLook()
{
    return {QStringLiteral("NIE POŁĄCZONY"), QLatin1String(kRedLook), QStringLiteral("Połącz"),
            QString::number(NotConnected)};
}

bool machineHasUsbSerialDevices()
{
    return !QDir(QStringLiteral("/dev"))
                .entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::System)
                .isEmpty();
}

double processCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Share of one processor that this process used while the event loop ran for ms.
double cpuShareOver(int ms)
{
    QElapsedTimer wall;
    const double cpuBefore = processCpuSeconds();
    wall.start();
    QTest::qWait(ms);
    const double cpu = processCpuSeconds() - cpuBefore;
    return cpu / (double(wall.nsecsElapsed()) / 1e9);
}

struct TerminalSettings
{
    speed_t inputSpeed = 0;
    speed_t outputSpeed = 0;
    tcflag_t characterSize = 0;
    bool parity = true;
    bool twoStopBits = true;
    bool hardwareFlow = true;
    bool softwareFlow = true;
};

bool readTerminal(int fd, TerminalSettings *settings)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    settings->inputSpeed = ::cfgetispeed(&tio);
    settings->outputSpeed = ::cfgetospeed(&tio);
    settings->characterSize = tio.c_cflag & CSIZE;
    settings->parity = tio.c_cflag & PARENB;
    settings->twoStopBits = tio.c_cflag & CSTOPB;
    settings->hardwareFlow = tio.c_cflag & CRTSCTS;
    settings->softwareFlow = tio.c_iflag & (IXON | IXOFF | IXANY);
    return true;
}

// Leaves a terminal at 9600 baud, 7 data bits, even parity, 2 stop bits and both kinds of flow
// control, so that a connect has to set every line parameter itself.
bool skewTerminal(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    termios tio{};
    bool done = ::tcgetattr(fd, &tio) == 0;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    tio.c_iflag |= IXON | IXOFF;
    done = done && ::tcsetattr(fd, TCSANOW, &tio) == 0;
    ::close(fd);
    return done;
}
} // namespace

class TestSerialLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scanListsPortsInNumericOrder();
    void scanWithoutPorts();
    void scanShowsProgress();
    void scanLeavesOutHeldPort();
    void rescanWhileConnectedChangesNothing_data();
    void rescanWhileConnectedChangesNothing();

    void connectFailure_data();
    void connectFailure();
    void noAnswerHint_data();
    void noAnswerHint();
    void noAnswerHintLeavesOtherTexts();
    void holderNamedWithEscapes();
    void rescanKeepsChosenPort();
    void connectAndDisconnect();
    void lineSettings();
    void connectThenDisconnectOnTheWire();
    void reconnectHandlesEachLineOnce();
    void closingSendsStop_data();
    void closingSendsStop();

    void lostPort_data();
    void lostPort();
    void lossQueuedWhenWindowCloses();

    void permissionHintForOneOrSeveral();
    void scanHintGoesWithLaterScan_data();
    void scanHintGoesWithLaterScan();

private:
    // Starts an emulator on ttyV<number> of the private runtime directory.
    EmulatorProcess *startEmulator(int number, const QStringList &arguments = {});
    // Connects to the emulator's port and waits for the whole start sequence.
    void bringUp(EmulatorProcess &emulator);
    void verifyLostLook();

    PrivateRuntimeDir m_runtime;
    int m_low = -1;  // two digits, e.g. ttyV35
    int m_high = -1; // three digits starting with 1, e.g. ttyV120: before ttyV35 as text
    std::vector<std::unique_ptr<EmulatorProcess>> m_emulators;
    std::unique_ptr<ModalAnswerer> m_boxes;
    std::unique_ptr<Tervalink> m_window;
};

void TestSerialLink::initTestCase()
{
    QVERIFY2(m_runtime.isValid(), "no runtime directory");
    m_low = uniquePortNumberIn(20, 99);
    m_high = uniquePortNumberIn(100, 199);
    QVERIFY2(m_low > 0 && m_high > 0, "no port numbers");
    QVERIFY(QString::number(m_high) < QString::number(m_low));
}

void TestSerialLink::init()
{
    m_boxes = std::make_unique<ModalAnswerer>();
}

void TestSerialLink::cleanup()
{
    // The window closes its port before the emulators take their ports away.
    m_window.reset();
    m_emulators.clear();
    m_boxes.reset();
}

EmulatorProcess *TestSerialLink::startEmulator(int number, const QStringList &arguments)
{
    m_emulators.push_back(std::make_unique<EmulatorProcess>());
    EmulatorProcess *emulator = m_emulators.back().get();
    if (!emulator->start(QStringList{QStringLiteral("--number"), QString::number(number)} +
                         arguments)) {
        qWarning("%s", qPrintable(emulator->errorString()));
        return nullptr;
    }
    return emulator;
}

void TestSerialLink::bringUp(EmulatorProcess &emulator)
{
    connectTo(*m_window, emulator.listedName());
    QVERIFY2(emulator.waitForTranscript(kStartSequence), seen(emulator).constData());
    QTRY_COMPARE_WITH_TIMEOUT(linkState, int(RecorderConnected), 3000);
}

void TestSerialLink::verifyLostLook()
{
    QTRY_VERIFY2_WITH_TIMEOUT(linkState == NotConnected && !serialPort->isOpen(),
                              "the window still holds the lost port", 5000);
    QCOMPARE(linkLook(*m_window), notConnectedLook());
    QCOMPARE(statusText(*m_window), QStringLiteral("Utracono połączenie z portem"));
    QVERIFY(deviceIdWord.isEmpty());
    QVERIFY(firmwareVersion.isEmpty());
}

void TestSerialLink::scanListsPortsInNumericOrder()
{
    EmulatorProcess *high = startEmulator(m_high);
    EmulatorProcess *low = startEmulator(m_low);
    QVERIFY(high && low);

    m_window = freshWindow();
    const QStringList found = listedNames(*m_window);
    const QStringList virtualPorts = found.filter(QRegularExpression(QStringLiteral("^ttyV")));
    QCOMPARE(virtualPorts, (QStringList{low->listedName(), high->listedName()}));
    if (!machineHasUsbSerialDevices())
        QCOMPARE(found, virtualPorts);
    for (const QString &name : found)
        QVERIFY2(QRegularExpression(QStringLiteral("^tty(USB|ACM|V)\\d+$")).match(name).hasMatch(),
                 qPrintable(QStringLiteral("%1 is not a port name the scan tries").arg(name)));
    QVERIFY(found.filter(QRegularExpression(QStringLiteral("^(ttyS|pts)"))).isEmpty());
    QCOMPARE(m_window->form()->com_number->currentIndex(), found.indexOf(low->listedName()));
    QCOMPARE(m_window->form()->com_number->currentText(), found.first());

    // A probe opens and closes; it neither sends nor keeps the port.
    QCOMPARE(rescan(*m_window), found);
    QVERIFY(!serialPort->isOpen());
    QTest::qWait(kQuietMs);
    QCOMPARE(low->transcript(), QByteArray());
    QCOMPARE(high->transcript(), QByteArray());
}

void TestSerialLink::scanWithoutPorts()
{
    if (machineHasUsbSerialDevices())
        QSKIP("this machine has USB serial devices of its own");
    m_window = freshWindow();
    QComboBox *list = m_window->form()->com_number;
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->currentText(), QString());
    QCOMPARE(rescan(*m_window), QStringList());
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(statusText(*m_window),
             QStringLiteral("Nie widać żadnego adaptera USB-szeregowego: podłącz Kestrologa "
                            "kablem do danych (nie tylko do ładowania) i włącz go"));
}

void TestSerialLink::scanShowsProgress()
{
    m_window = freshWindow();
    Ui::Tervalink *ui = m_window->form();
    // The caption and colour after a scan come from the scan, not from the form.
    ui->rescan->setText(QString());
    ui->rescan->setStyleSheet(QString());
    QVERIFY(ui->rescan->isVisible());
    QVERIFY(!ui->rescan_pb->isVisible());

    QVector<int> values;
    int buttonShown = 0;
    int barHidden = 0;
    const QMetaObject::Connection watch =
        connect(ui->rescan_pb, &QProgressBar::valueChanged, [&](int value) {
            values << value;
            buttonShown += ui->rescan->isVisible();
            barHidden += !ui->rescan_pb->isVisible();
        });
    click(ui->rescan);
    disconnect(watch);

    QVector<int> everyNumber(kLastPortNumber + 1);
    std::iota(everyNumber.begin(), everyNumber.end(), 0);
    QCOMPARE(values, everyNumber);
    QCOMPARE(buttonShown, 0);
    QCOMPARE(barHidden, 0);
    QVERIFY(ui->rescan->isVisible());
    QCOMPARE(ui->rescan->text(), QStringLiteral("Przeskanuj"));
    QCOMPARE(ui->rescan->styleSheet(), QStringLiteral("color: black"));
    QVERIFY(!ui->rescan_pb->isVisible());
}

void TestSerialLink::scanLeavesOutHeldPort()
{
    EmulatorProcess *low = startEmulator(m_low);
    EmulatorProcess *high = startEmulator(m_high);
    QVERIFY(low && high);
    m_window = freshWindow();
    QVERIFY(listedNames(*m_window).contains(low->listedName()));

    PortHolder holder;
    QVERIFY2(holder.hold(low->linkPath()), holder.output().constData());
    QStringList found = rescan(*m_window);
    QVERIFY2(!found.contains(low->listedName()), qPrintable(found.join(' ')));
    QVERIFY(found.contains(high->listedName()));
    QCOMPARE(m_window->form()->com_number->currentText(), found.first());

    // Once the other program lets go, the port is found again.
    holder.release();
    found = rescan(*m_window);
    QCOMPARE(found.filter(QRegularExpression(QStringLiteral("^ttyV"))),
             (QStringList{low->listedName(), high->listedName()}));
}

void TestSerialLink::rescanWhileConnectedChangesNothing_data()
{
    QTest::addColumn<bool>("recognised");
    QTest::newRow("port connected") << false;
    QTest::newRow("recorder connected") << true;
}

void TestSerialLink::rescanWhileConnectedChangesNothing()
{
    QFETCH(bool, recognised);
    EmulatorProcess *low = startEmulator(m_low);
    EmulatorProcess *high = startEmulator(m_high);
    QVERIFY(low && high);
    m_window = freshWindow();
    Ui::Tervalink *ui = m_window->form();
    const QStringList before = listedNames(*m_window);

    // The higher port is not the one a fresh scan would select.
    if (recognised) {
        bringUp(*high);
        if (QTest::currentTestFailed())
            return;
    } else {
        connectTo(*m_window, high->listedName());
        QCOMPARE(linkState, int(PortConnected));
    }
    const int stateBefore = linkState;
    const QString portBefore = serialPort->portName();
    int progress = 0;
    const QMetaObject::Connection watch =
        connect(ui->rescan_pb, &QProgressBar::valueChanged, [&] { ++progress; });

    // Pressed at once, before the identification can be answered, in the first row.
    click(ui->rescan);
    disconnect(watch);

    QCOMPARE(progress, 0);
    QCOMPARE(listedNames(*m_window), before);
    QCOMPARE(ui->com_number->currentText(), high->listedName());
    QVERIFY(serialPort->isOpen());
    QCOMPARE(serialPort->portName(), portBefore);
    QCOMPARE(linkState, stateBefore);
    QVERIFY(ui->rescan->isVisible());
    QVERIFY(!ui->rescan_pb->isVisible());

    // The link goes on working: the first row finishes its start sequence.
    QVERIFY2(high->waitForTranscript(kStartSequence), seen(*high).constData());
    QTRY_COMPARE(linkState, int(RecorderConnected));
    QCOMPARE(low->transcript(), QByteArray());
}

void TestSerialLink::connectFailure_data()
{
    // The status bar says "Blad" and why, with what to do; %1 is the port, %2 the holder's pid.
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("status");
    QTest::newRow("empty list") << "none"
                                << "Blad: Nie widać żadnego adaptera USB-szeregowego: podłącz "
                                   "Kestrologa kablem do danych (nie tylko do ładowania) i włącz "
                                   "go";
    QTest::newRow("listed port gone") << "gone"
                                      << "Blad: %1 już nie istnieje (odłączony kabel?)";
    QTest::newRow("port held by another program")
        << "held"
        << "Blad: %1 jest używany przez inny program (portholder, pid %2): zamknij go albo "
           "rozłącz w nim port";
    QTest::newRow("no permission")
        << "refused"
        << "Blad: Brak uprawnień do %1: sudo usermod -aG dialout $USER, potem wyloguj się i "
           "zaloguj ponownie";
}

void TestSerialLink::connectFailure()
{
    QFETCH(QString, port);
    QFETCH(QString, status);
    if (port == QLatin1String("none") && machineHasUsbSerialDevices())
        QSKIP("this machine has USB serial devices of its own");
    if (port == QLatin1String("refused") && !unprivileged::available())
        QSKIP("the test cannot act as a user without rights here");

    EmulatorProcess *emulator = port == QLatin1String("none") ? nullptr : startEmulator(m_low);
    QVERIFY(port == QLatin1String("none") || emulator);
    m_window = freshWindow();
    PortHolder holder;
    if (emulator) {
        QCOMPARE(m_window->form()->com_number->currentText(), emulator->listedName());
        const QString linkPath = emulator->linkPath();
        status = status.arg(emulator->listedName());
        if (port == QLatin1String("held")) {
            QVERIFY2(holder.hold(linkPath), holder.output().constData());
            status = status.arg(holder.pid());
        }
        if (port == QLatin1String("gone")) {
            m_emulators.clear();
            emulator = nullptr;
            QVERIFY(!QFileInfo::exists(linkPath));
        }
        if (port == QLatin1String("refused")) {
            QVERIFY(unprivileged::makeSerialDevice(emulator->devicePath()));
            // The user reaches the link in the runtime folder, not the device behind it.
            QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ExeOwner | QFile::ExeOther));
        }
    }
    const QStringList listBefore = listedNames(*m_window);
    const QStringList lookBefore = linkLook(*m_window);

    {
        std::unique_ptr<unprivileged::Scope> asUser;
        if (port == QLatin1String("refused")) {
            asUser = std::make_unique<unprivileged::Scope>();
            QVERIFY(asUser->isValid());
        }
        click(m_window->form()->polacz);
    }
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(statusText(*m_window), status);
    QCOMPARE(linkLook(*m_window), lookBefore);
    QCOMPARE(listedNames(*m_window), listBefore);
    QVERIFY(!serialPort->isOpen());
    QTest::qWait(kQuietMs);
    QCOMPARE(linkLook(*m_window), lookBefore);
    if (emulator)
        QCOMPARE(emulator->transcript(), QByteArray());
    QVERIFY(m_boxes->boxes().isEmpty());

    // Once the port is free again (or the user has the right), the same press connects.
    if (port == QLatin1String("held") || port == QLatin1String("refused")) {
        holder.release();
        click(m_window->form()->polacz);
        QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono"));
        QVERIFY2(emulator->waitForTranscript(kStartSequence), seen(*emulator).constData());
    }
}

// A port that opens but sends no identification: the status bar says so after two seconds
// and what to check, by what did arrive; the link stays as it is and nothing is sent again.
void TestSerialLink::noAnswerHint_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("hint"); // %1 is the port; empty: the recorder answers
    QTest::newRow("silence") << QStringList{QStringLiteral("--silent")}
                             << "Kestrolog nie odpowiada na %1: inny port? Kestrolog "
                                "wyłączony? Kabel tylko do ładowania?";
    QTest::newRow("bytes that are not an identification")
        << QStringList{QStringLiteral("--silent"), QStringLiteral("--garbage"),
                       QStringLiteral("100")}
        << "Nie rozpoznano typu urządzenia na %1: inne urządzenie albo inna prędkość "
           "transmisji?";
    QTest::newRow("a recorder that answers") << QStringList() << QString();
}

void TestSerialLink::noAnswerHint()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, hint);
    EmulatorProcess *emulator = startEmulator(m_low, arguments);
    QVERIFY(emulator);
    m_window = freshWindow();
    QElapsedTimer sinceConnect;
    sinceConnect.start();
    connectTo(*m_window, emulator->listedName());
    QCOMPARE(linkState, int(PortConnected));

    if (hint.isEmpty()) {
        QVERIFY2(emulator->waitForTranscript(kStartSequence), seen(*emulator).constData());
        QTest::qWait(tervalinkport::kNoAnswerHintMs + kQuietMs);
        QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono z Kestrologem"));
        return;
    }
    hint = hint.arg(emulator->listedName());
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*m_window), hint, tervalinkport::kNoAnswerHintMs + 3000);
    QVERIFY2(sinceConnect.elapsed() >= tervalinkport::kNoAnswerHintMs,
             qPrintable(QStringLiteral("hint after %1 ms").arg(sinceConnect.elapsed())));

    // Stray lines go on arriving; the hint keeps its place, the link its state.
    QSignalSpy messages(m_window->form()->statusBar, &QStatusBar::messageChanged);
    QTest::qWait(3 * kQuietMs);
    QVERIFY2(arguments.size() == 1 || messages.count() >= 2, "no stray line arrived");
    QCOMPARE(statusText(*m_window), hint);
    QCOMPARE(linkLook(*m_window),
             (QStringList{QStringLiteral("PORT POŁĄCZONY"), QLatin1String(kOrangeLook),
                          QStringLiteral("Rozłącz"), QString::number(PortConnected)}));
    QCOMPARE(emulator->transcript(), QByteArray("ATI\n"));

    // Zapisz and an igniter button agree with the orange indicator: the recorder does not
    // answer, and what to check follows. Nothing goes on the wire.
    m_boxes->enqueueButton(QMessageBox::Ok);
    click(m_window->form()->settings_b);
    m_boxes->enqueueButton(QMessageBox::Ok);
    click(m_window->form()->fuse_para1_b);
    QVERIFY2(m_boxes->waitForBoxes(2), "Zapisz or PAR1 showed no box");
    QCOMPARE(m_boxes->boxes().at(0).text,
             QStringLiteral("Kestrolog nie odpowiada,\nnie można zapisać zmian.\n\n") + hint);
    QCOMPARE(m_boxes->boxes().at(1).text,
             QStringLiteral("Kestrolog nie odpowiada,\nnie można wyzwolić zapalnika.\n\n") + hint);
    QCOMPARE(emulator->transcript(), QByteArray("ATI\n"));

    click(m_window->form()->polacz);
    QCOMPARE(statusText(*m_window), QStringLiteral("Rozlaczono"));
    QVERIFY2(emulator->waitForTranscript("ATI\n" + kStop), seen(*emulator).constData());
}

// The hint about a silent port does not push other texts out of the status bar: one put there
// while the hint is shown stays, until a stray line brings the hint back, now saying that bytes
// arrived.
void TestSerialLink::noAnswerHintLeavesOtherTexts()
{
    EmulatorProcess *emulator = startEmulator(m_low, {QStringLiteral("--silent")});
    QVERIFY(emulator);
    m_window = freshWindow();
    connectTo(*m_window, emulator->listedName());
    const QString silence = QStringLiteral("Kestrolog nie odpowiada na %1: inny port? Kestrolog "
                                           "wyłączony? Kabel tylko do ładowania?")
                                .arg(emulator->listedName());
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*m_window), silence,
                              tervalinkport::kNoAnswerHintMs + 3000);

    const QString other = QStringLiteral("Zapisano ustawienia do pliku");
    m_window->form()->statusBar->showMessage(other);
    QTest::qWait(kQuietMs);
    QCOMPARE(statusText(*m_window), other);

    QVERIFY(emulator->control(QStringLiteral("send DBG,stray")));
    QTRY_COMPARE(statusText(*m_window),
                 QStringLiteral("Nie rozpoznano typu urządzenia na %1: inne urządzenie albo inna "
                                "prędkość transmisji?")
                     .arg(emulator->listedName()));
    QCOMPARE(emulator->transcript(), QByteArray("ATI\n"));
}

// A program holding the port, whose name carries terminal escape sequences, is named with its
// control characters escaped, by the connect failure and by the hint of a scan that lists
// nothing alike.
void TestSerialLink::holderNamedWithEscapes()
{
    if (machineHasUsbSerialDevices())
        QSKIP("this machine has USB serial devices of its own");
    EmulatorProcess *emulator = startEmulator(m_low);
    QVERIFY(emulator);
    m_window = freshWindow();
    QCOMPARE(m_window->form()->com_number->currentText(), emulator->listedName());
    PortHolder holder;
    QVERIFY2(holder.hold(emulator->linkPath(), QStringLiteral("\x1b]0;Kestrolog\x07\x1b[2J")),
             holder.output().constData());
    const QString busy = QStringLiteral("%1 jest używany przez inny program "
                                        "(\\x1b]0;Kestrolog\\x07\\x1b[2J, pid %2): zamknij go "
                                        "albo rozłącz w nim port")
                             .arg(emulator->listedName())
                             .arg(holder.pid());

    click(m_window->form()->polacz);
    QCOMPARE(statusText(*m_window), QStringLiteral("Blad: ") + busy);
    QCOMPARE(rescan(*m_window), QStringList());
    QCOMPARE(statusText(*m_window), busy);
    QCOMPARE(emulator->transcript(), QByteArray());
}

// A rescan keeps the chosen port while it is there; a port that has gone leaves the list.
void TestSerialLink::rescanKeepsChosenPort()
{
    EmulatorProcess *low = startEmulator(m_low);
    EmulatorProcess *high = startEmulator(m_high);
    QVERIFY(low && high);
    m_window = freshWindow();
    QComboBox *list = m_window->form()->com_number;
    QCOMPARE(list->currentText(), low->listedName());

    list->setCurrentIndex(list->findText(high->listedName()));
    QVERIFY(rescan(*m_window).contains(high->listedName()));
    QCOMPARE(list->currentText(), high->listedName());

    const QString gone = high->listedName();
    m_emulators.pop_back();
    const QStringList listed = rescan(*m_window);
    QVERIFY2(!listed.contains(gone), qPrintable(listed.join(' ')));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->currentText(), listed.first());
}

void TestSerialLink::connectAndDisconnect()
{
    // Stored values that differ from the fields' start texts, to see them kept.
    QTemporaryDir storeDir;
    QFile store(storeDir.filePath(QStringLiteral("store")));
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write("8,345\n16,7\n20,42\n39,Jan Kowalski\n");
    store.close();
    EmulatorProcess *emulator = startEmulator(m_low, {QStringLiteral("--store"), store.fileName()});
    QVERIFY(emulator);
    m_window = freshWindow();
    Ui::Tervalink *ui = m_window->form();

    click(ui->polacz);
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono"));
    QCOMPARE(linkLook(*m_window),
             (QStringList{QStringLiteral("PORT POŁĄCZONY"), QLatin1String(kOrangeLook),
                          QStringLiteral("Rozłącz"), QString::number(PortConnected)}));
    QVERIFY(serialPort->isOpen());
    QCOMPARE(serialPort->portName(), emulator->linkPath());

    QVERIFY2(emulator->waitForTranscript(kStartSequence), seen(*emulator).constData());
    QTRY_COMPARE(field(*m_window, 39)->text(), QStringLiteral("Jan Kowalski"));
    QCOMPARE(deviceIdWord, QStringLiteral("Kestrolog"));
    QCOMPARE(firmwareVersion, QStringLiteral("2.2"));

    click(ui->polacz);
    QCOMPARE(statusText(*m_window), QStringLiteral("Rozlaczono"));
    QCOMPARE(linkLook(*m_window), notConnectedLook());
    QVERIFY(!serialPort->isOpen());
    QVERIFY(deviceIdWord.isEmpty());
    QVERIFY(firmwareVersion.isEmpty());
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("345"));
    QCOMPARE(field(*m_window, 16)->text(), QStringLiteral("7"));
    QCOMPARE(field(*m_window, 20)->text(), QStringLiteral("42"));
    QCOMPARE(field(*m_window, 39)->text(), QStringLiteral("Jan Kowalski"));
    QVERIFY2(emulator->waitForTranscript(kStartSequence + kStop), seen(*emulator).constData());

    // A disconnect starts no scan of its own.
    QCOMPARE(listedNames(*m_window), QStringList{emulator->listedName()});
    QTest::qWait(kQuietMs);
    QCOMPARE(linkLook(*m_window), notConnectedLook());
    QCOMPARE(emulator->transcript(), kStartSequence + kStop);
}

void TestSerialLink::lineSettings()
{
    EmulatorProcess *emulator = startEmulator(m_low);
    QVERIFY(emulator);
    m_window = freshWindow();
    // Whatever the port object and the device were left at, a connect sets every parameter.
    serialPort->setBaudRate(QSerialPort::Baud9600);
    serialPort->setDataBits(QSerialPort::Data7);
    serialPort->setParity(QSerialPort::EvenParity);
    serialPort->setStopBits(QSerialPort::TwoStop);
    serialPort->setFlowControl(QSerialPort::HardwareControl);
    QVERIFY2(skewTerminal(emulator->linkPath()), qPrintable(emulator->linkPath()));

    click(m_window->form()->polacz);
    QVERIFY(serialPort->isOpen());
    QCOMPARE(serialPort->baudRate(), qint32(115200));
    QCOMPARE(serialPort->dataBits(), QSerialPort::Data8);
    QCOMPARE(serialPort->parity(), QSerialPort::NoParity);
    QCOMPARE(serialPort->stopBits(), QSerialPort::OneStop);
    QCOMPARE(serialPort->flowControl(), QSerialPort::NoFlowControl);

    // The device itself, as the emulator's side of the terminal sees it. As a normal user the
    // port's exclusive flag refuses a second open; the port's own descriptor shows the same.
    int fd = ::open(QFile::encodeName(emulator->devicePath()).constData(),
                    O_RDONLY | O_NOCTTY | O_NONBLOCK);
    const bool ownDescriptor = fd < 0;
    if (ownDescriptor)
        fd = int(serialPort->handle());
    TerminalSettings settings;
    const bool read = readTerminal(fd, &settings);
    if (!ownDescriptor)
        ::close(fd);
    QVERIFY2(read, qPrintable(emulator->devicePath()));
    QCOMPARE(settings.inputSpeed, speed_t(B115200));
    QCOMPARE(settings.outputSpeed, speed_t(B115200));
    QCOMPARE(settings.characterSize, tcflag_t(CS8));
    QVERIFY(!settings.parity);
    QVERIFY(!settings.twoStopBits);
    QVERIFY(!settings.hardwareFlow);
    QVERIFY(!settings.softwareFlow);

    QVERIFY2(emulator->waitForTranscript(kStartSequence), seen(*emulator).constData());
}

void TestSerialLink::connectThenDisconnectOnTheWire()
{
    EmulatorProcess *emulator = startEmulator(m_low);
    QVERIFY(emulator);
    m_window = freshWindow();

    // Two presses with no event processed between them: the answer to "ATI" is never read.
    click(m_window->form()->polacz);
    click(m_window->form()->polacz);

    QCOMPARE(statusText(*m_window), QStringLiteral("Rozlaczono"));
    QCOMPARE(linkLook(*m_window), notConnectedLook());
    QVERIFY2(emulator->waitForTranscript("ATI\n" + kStop), seen(*emulator).constData());
    QTest::qWait(kQuietMs);
    QCOMPARE(emulator->transcript(), "ATI\n" + kStop);
    QVERIFY(deviceIdWord.isEmpty());
    QCOMPARE(linkLook(*m_window), notConnectedLook());
}

void TestSerialLink::reconnectHandlesEachLineOnce()
{
    EmulatorProcess *emulator = startEmulator(m_low);
    QVERIFY(emulator);
    m_window = freshWindow();
    Ui::Tervalink *ui = m_window->form();

    bringUp(*emulator);
    if (QTest::currentTestFailed())
        return;
    click(ui->polacz);
    QVERIFY2(emulator->waitForTranscript(kStartSequence + kStop), seen(*emulator).constData());
    click(ui->polacz);
    QByteArray expected = kStartSequence + kStop + kStartSequence;
    QVERIFY2(emulator->waitForTranscript(expected), seen(*emulator).constData());
    QTRY_COMPARE(linkState, int(RecorderConnected));

    // Exactly one connection from readyRead to the receive path. A disconnect by name breaks
    // every duplicate at once, so the count of receivers tells a duplicate apart.
    QCOMPARE(readyReadConnections(serialPort), 1);
    QVERIFY(QObject::disconnect(serialPort, SIGNAL(readyRead()), m_window.get(),
                                SLOT(onDataAvailable())));
    const int left = readyReadConnections(serialPort);
    const bool second = QObject::disconnect(serialPort, SIGNAL(readyRead()), m_window.get(),
                                            SLOT(onDataAvailable()));
    QVERIFY(
        QObject::connect(serialPort, SIGNAL(readyRead()), m_window.get(), SLOT(onDataAvailable())));
    QCOMPARE(left, 0);
    QVERIFY2(!second, "readyRead is connected to onDataAvailable more than once");

    // One page out of turn asks for the next page once, and that one for the stream once.
    QVERIFY(emulator->control(QStringLiteral("send P1,0,0,0,0,85,24,0,210,200,200,200,0,0,0,0,"
                                             "1,1,1,1")));
    expected += "ATP2\nATS1\n";
    QVERIFY2(emulator->waitForTranscript(expected), seen(*emulator).constData());
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("210"));
    // An unrecognised line is reported once and asks for nothing.
    QVERIFY(emulator->control(QStringLiteral("send DBG,stray")));
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));
    QTest::qWait(kQuietMs);
    QCOMPARE(emulator->transcript(), expected);
}

void TestSerialLink::closingSendsStop_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("window closed") << false;
    QTest::newRow("Zakończ") << true;
}

void TestSerialLink::closingSendsStop()
{
    QFETCH(bool, fromMenu);
    EmulatorProcess *emulator = startEmulator(m_low);
    QVERIFY(emulator);
    m_window = freshWindow();
    bringUp(*emulator);
    if (QTest::currentTestFailed())
        return;

    // Closed from inside the application's own loop, as in the program, which must then end.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { qApp->exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, m_window.get(), [&] {
        if (fromMenu)
            m_window->form()->actionZako_cz->trigger();
        else
            m_window->close();
    });
    QCOMPARE(qApp->exec(), 0);
    QVERIFY(!m_window->isVisible());

    // The program destroys its window once the loop has ended; the stop command must leave
    // the computer although the port closes right after it.
    m_window.reset();
    QVERIFY(!serialPort->isOpen());
    QVERIFY2(emulator->waitForTranscript(kStartSequence + kStop), seen(*emulator).constData());
}

void TestSerialLink::lostPort_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("sentBeforeLoss");
    QTest::addColumn<bool>("unplugByControl");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QByteArray>("cutOff"); // the start of a line that the loss cuts off

    const QStringList refused{QStringLiteral("--device-word"), QStringLiteral("Kestrel")};
    QTest::newRow("while streaming")
        << QStringList{QStringLiteral("--rate"), QStringLiteral("1000")} << kStartSequence << true
        << 0 << QByteArray();
    // A recorder the window refused: the port stays open with nothing on the line.
    QTest::newRow("idle, recorder refused")
        << refused << QByteArray("ATI\n") << true << 1 << QByteArray();
    QTest::newRow("while waiting for the identification")
        << QStringList{QStringLiteral("--unplug-on"), QStringLiteral("ATI")} << QByteArray("ATI\n")
        << false << 0 << QByteArray();
    // What a vanished device began to send can never be completed; it must not run into the
    // identification of the next connection.
    QTest::newRow("line cut off by the loss")
        << refused << QByteArray("ATI\n") << true << 1 << QByteArray("M,85,0,1,24,1013");
}

void TestSerialLink::lostPort()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, sentBeforeLoss);
    QFETCH(bool, unplugByControl);
    QFETCH(int, boxes);
    QFETCH(QByteArray, cutOff);
    EmulatorProcess *emulator = startEmulator(m_low, arguments);
    QVERIFY(emulator);
    const QString listed = emulator->listedName();
    m_window = freshWindow();

    connectTo(*m_window, listed);
    QVERIFY2(emulator->waitForTranscript(sentBeforeLoss), seen(*emulator).constData());
    if (boxes > 0) {
        QVERIFY2(m_boxes->waitForBoxes(boxes), "no box for the refused recorder");
        QCOMPARE(linkState, int(PortConnected));
    }
    if (sentBeforeLoss == kStartSequence)
        QTRY_VERIFY2(filteredX != 0, "no readings before the loss");
    if (!cutOff.isEmpty()) {
        QVERIFY(emulator->control(QStringLiteral("raw ") + QString::fromLatin1(cutOff)));
        QTRY_COMPARE(receiveBuffer.pending(), QString::fromLatin1(cutOff));
    }
    if (unplugByControl)
        QVERIFY2(emulator->control(QStringLiteral("unplug")), qPrintable(emulator->errorString()));

    verifyLostLook();
    if (QTest::currentTestFailed())
        return;
    // QSerialPort reports a vanished device without end until the port is closed.
    const double cpuShare = cpuShareOver(1000);
    QVERIFY2(cpuShare < 0.3,
             qPrintable(QStringLiteral("%1 % CPU after the loss").arg(cpuShare * 100)));
    QCOMPARE(emulator->transcript(), sentBeforeLoss);
    QCOMPARE(m_boxes->boxes().size(), boxes);
    QVERIFY(!rescan(*m_window).contains(listed));
    QCOMPARE(linkLook(*m_window), notConnectedLook());

    // The recorder plugged in again is found and connects as on the first day.
    QVERIFY(emulator->control(QStringLiteral("set device-word Kestrolog")));
    QVERIFY2(emulator->control(QStringLiteral("replug")), qPrintable(emulator->errorString()));
    QVERIFY(rescan(*m_window).contains(listed));
    connectTo(*m_window, listed);
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono"));
    QVERIFY2(emulator->waitForTranscript(sentBeforeLoss + kStartSequence),
             seen(*emulator).constData());
    QTRY_COMPARE(linkState, int(RecorderConnected));

    // And a second loss is noticed like the first.
    QVERIFY2(emulator->control(QStringLiteral("unplug")), qPrintable(emulator->errorString()));
    verifyLostLook();
    QCOMPARE(emulator->transcript(), sentBeforeLoss + kStartSequence);
}

// A window destroyed while the close of its lost port is still queued takes that close with it;
// the next window still notices a loss of its own.
void TestSerialLink::lossQueuedWhenWindowCloses()
{
    // A fresh window connects to the port, which goes away once the window has asked "ATI".
    const auto connectThenUnplug = [this](RawPort &port) {
        QVERIFY(port.isValid());
        m_window = freshWindow();
        connectTo(*m_window, port.listedName());
        QCOMPARE(port.receiveUntil("ATI\n"), QByteArray("ATI\n"));
        port.unplug();
    };
    {
        RawPort first(m_low);
        connectThenUnplug(first);
        if (QTest::currentTestFailed())
            return;
        // The loss shows in a port call outside the event loop: the close is queued, not run.
        serialPort->waitForReadyRead(100);
        QVERIFY2(serialPort->error() != QSerialPort::NoError, "the port noticed no loss");
        QCOMPARE(linkState, int(PortConnected));
        m_window.reset();
    }

    RawPort second(m_high);
    connectThenUnplug(second);
    if (QTest::currentTestFailed())
        return;
    verifyLostLook();
}

void TestSerialLink::permissionHintForOneOrSeveral()
{
    QCOMPARE(tervalinkport::permissionHint({"ttyUSB0"}, "dialout"),
             QStringLiteral("Brak uprawnień do ttyUSB0: sudo usermod -aG dialout $USER, potem "
                            "wyloguj się i zaloguj ponownie"));
    QCOMPARE(tervalinkport::permissionHint({"ttyUSB0", "ttyACM0"}, "uucp"),
             QStringLiteral("Brak uprawnień do ttyUSB0, ttyACM0: sudo usermod -aG uucp $USER, "
                            "potem wyloguj się i zaloguj ponownie"));
}

// An earlier scan found nothing and said why; a later scan that lists a port takes that hint
// away, but no other message; one that again finds nothing says why anew.
void TestSerialLink::scanHintGoesWithLaterScan_data()
{
    QTest::addColumn<bool>("portPresent");
    QTest::addColumn<QString>("shownBefore"); // empty: the hint of the earlier scan
    QTest::addColumn<QString>("shownAfter");
    const QString nothing = QStringLiteral("Nie widać żadnego adaptera USB-szeregowego: podłącz "
                                           "Kestrologa kablem do danych (nie tylko do ładowania) "
                                           "i włącz go");
    QTest::newRow("a port listed") << true << QString() << QString();
    QTest::newRow("nothing listed, adapters gone") << false << QString() << nothing;
    QTest::newRow("another message stays")
        << true << QStringLiteral("Rozlaczono") << QStringLiteral("Rozlaczono");
}

void TestSerialLink::scanHintGoesWithLaterScan()
{
    QFETCH(bool, portPresent);
    QFETCH(QString, shownBefore);
    QFETCH(QString, shownAfter);
    if (machineHasUsbSerialDevices())
        QSKIP("this machine has USB serial devices of its own");
    EmulatorProcess *emulator = portPresent ? startEmulator(m_low) : nullptr;
    QVERIFY(!portPresent || emulator);
    m_window = freshWindow();

    // What the earlier scan found: adapters it could not open.
    scanHint = tervalinkport::permissionHint({"ttyUSB0", "ttyACM1"}, "dialout");
    m_window->form()->statusBar->showMessage(shownBefore.isEmpty() ? scanHint : shownBefore);
    const QStringList listed = rescan(*m_window);
    QCOMPARE(listed.isEmpty(), !portPresent);
    QCOMPARE(statusText(*m_window), shownAfter);
    QCOMPARE(scanHint, portPresent ? QString() : shownAfter);
}

QTEST_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
