// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the window fits the rectangle the form gives its widget, Polish and English,
// including the texts the widgets take while the program runs (the status bar's hints too), and
// every numeric field shows its longest number without scrolling: with the program's own start-up
// (app/startup.h) under the logical DPI, scale and desktop font this process was started with.
// CMake runs the test once per such condition and says through the environment what the condition
// must be:
//   FIT_EXPECT_DPI             the window's logical DPI
//   FIT_EXPECT_RATIO           the window's device pixel ratio
//   FIT_EXPECT_DESKTOP_FAMILY  the family of the desktop's font, before the program sets its own
//   FIT_EXPECT_FULL_HINTING    set where fontconfig is told to hint fully: it must be in force
//   FIT_CHECK_X11_TITLES       set under X11: the titles and icon as the X server has them
// The font sizes of formFontsKeepTheirSizes are the form's: whoever changes a font in
// ui/tervalink.ui edits them there too.
#include "diagnosis.h"
#include "formtestsupport.h"
#include "looks.h"
#include "startup.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

QFont desktopFont; // the application font as the platform gave it, before the program's own

QString tr(const char *polish)
{
    return QCoreApplication::translate("Tervalink", polish);
}

// One caption or number that does not fit.
struct Misfit
{
    QString widget;
    QString text;
    QString dimension; // "width" or "height"
    int needed;
    int available;
};

class FitCheck
{
public:
    void label(QLabel *label)
    {
        if (label->text().isEmpty())
            return;
        if (label->wordWrap()) {
            // The wrapped text fits the height, and no single word is wider than the label.
            compare(label, label->text(), QStringLiteral("width"), label->minimumSizeHint().width(),
                    label->width());
            compare(label, label->text(), QStringLiteral("height"),
                    label->heightForWidth(label->width()), label->height());
            return;
        }
        const QSize needed = label->sizeHint(); // text, margins and indent, rich text laid out
        compare(label, label->text(), QStringLiteral("width"), needed.width(), label->width());
        compare(label, label->text(), QStringLiteral("height"), needed.height(), label->height());
    }

    void button(QAbstractButton *button)
    {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            if (push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        } else if (qobject_cast<QCheckBox *>(button)) {
            contents = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<QRadioButton *>(button)) {
            contents = QStyle::SE_RadioButtonContents;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, text);
        compare(button, text, QStringLiteral("width"), needed.width(), room.width());
        compare(button, text, QStringLiteral("height"), needed.height(), room.height());
    }

    void tabs(QTabWidget *tabs)
    {
        QTabBar *bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            QStyleOptionTab option;
            option.initFrom(bar);
            option.rect = bar->tabRect(i);
            option.text = bar->tabText(i);
            option.shape = bar->shape();
            option.documentMode = bar->documentMode();
            const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
            const QSize needed = bar->fontMetrics().size(Qt::TextShowMnemonic, option.text);
            const QString name = QStringLiteral("tab of %1").arg(tabs->widget(i)->objectName());
            compare(name, option.text, QStringLiteral("width"), needed.width(), room.width());
            compare(name, option.text, QStringLiteral("height"), needed.height(), room.height());
        }
    }

    void groupTitle(QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        const QSize text = box->fontMetrics().size(Qt::TextShowMnemonic, box->title());
        compare(box, box->title(), QStringLiteral("width"), title.left() + text.width(),
                box->width());
        // The title stays above what the group holds beneath it, at the form's fixed places.
        const int left = title.left();
        const int right = title.left() + text.width();
        int contentsTop = box->height();
        for (QWidget *child : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->x() < right && child->x() + child->width() > left)
                contentsTop = std::min(contentsTop, child->y());
        }
        compare(box, box->title(), QStringLiteral("height"), title.top() + text.height(),
                contentsTop);
    }

    // `text` as the field would show it; fits when the field need not scroll to show all of it.
    void field(QLineEdit *field, const QString &text)
    {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = field->rect();
        option.lineWidth =
            field->hasFrame()
                ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QMargins margins = field->textMargins();
        const QRect contents = field->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .marginsRemoved(margins);
        // As the line edit reckons it: 2 px kept free on either side, the text's width rounded
        // and one pixel more for the cursor behind it.
        const int room = contents.width() - 2 * 2;
        const int needed = qRound(QFontMetricsF(field->font()).horizontalAdvance(text)) + 1;
        compare(field, text, QStringLiteral("width"), needed, room);
        compare(field, text, QStringLiteral("height"), field->fontMetrics().height(),
                contents.height());
    }

    // The widget lies wholly inside its parent's area, which for the central widget and the tab
    // pages is what the menu bar, the status bar and the tab bar leave of the window.
    void inside(QWidget *widget)
    {
        QWidget *parent = widget->parentWidget();
        const QRect place = widget->geometry();
        compare(widget, QStringLiteral("(bottom edge in %1)").arg(parent->objectName()),
                QStringLiteral("height"), place.bottom() + 1, parent->height());
        compare(widget, QStringLiteral("(right edge in %1)").arg(parent->objectName()),
                QStringLiteral("width"), place.right() + 1, parent->width());
    }

    // A status bar message is drawn on one line between the left margin and the size grip.
    void statusMessage(QStatusBar *bar, const QString &text)
    {
        constexpr int kLeft = 6;
        int right = bar->width() - 12;
        if (auto *grip = bar->findChild<QSizeGrip *>(); grip && grip->isVisible())
            right = grip->x();
        compare(bar, text, QStringLiteral("width"), bar->fontMetrics().horizontalAdvance(text),
                right - kLeft);
    }

    QVector<Misfit> misfits;

private:
    void compare(QWidget *widget, const QString &text, const QString &dimension, int needed,
                 int available)
    {
        compare(widget->objectName(), text, dimension, needed, available);
    }

    void compare(const QString &widget, const QString &text, const QString &dimension, int needed,
                 int available)
    {
        if (needed > available)
            misfits.append({widget, text, dimension, needed, available});
    }
};

QString describe(const QVector<Misfit> &misfits)
{
    QStringList lines;
    for (const Misfit &m : misfits) {
        lines << QStringLiteral("%1 \"%2\": needs %3 px of %4, has %5")
                     .arg(m.widget,
                          QString(m.text).replace(QLatin1Char('\n'), QLatin1String("\\n")))
                     .arg(m.needed)
                     .arg(m.dimension)
                     .arg(m.available);
    }
    return lines.join(QLatin1Char('\n'));
}

// The widest digit in the field's font in place of each 'd' of the pattern.
QString widestNumber(QLineEdit *field, const QString &pattern)
{
    const QFontMetricsF metrics(field->font());
    QChar widest = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(c);
    }
    return QString(pattern).replace(QLatin1Char('d'), widest);
}

// The longest number each numeric field shows: the readings at the length the form limits them
// to (the battery voltage as the recorder sends it, in volts with two decimals), the option
// fields and corrections as long as their validators admit.
const QVector<QPair<const char *, const char *>> kNumbers = {
    {"Battery_l", "d.dd"},
    {"Kat_l", "dddd"},
    {"X_l", "ddddd"},
    {"Y_l", "ddddd"},
    {"Z_l", "ddddd"},
    {"Hz_l", "ddddd"},
    {"T1_l", "dddd"},
    {"Pressure_l", "dddddd"},
    {"serial_number_l", "ddddd"},
    {"owner_phone_l", "+ddddddddddddddddddd"},
    {"A_0_g_l", "-ddd"},
    {"Y_0_g_l", "-ddd"},
    {"Z_0_g_l", "-ddd"},
    {"Ha_0_g_l", "-ddd"},
    {"T1_offset_l", "-ddd"},
    {"main_para_h1_l", "ddd"},
    {"main_para_h2_l", "ddd"},
    {"main_para_h3_l", "ddd"},
    {"main_para_h4_l", "ddd"},
    {"launchpad_height1_l", "d"},
    {"launchpad_height2_l", "d"},
    {"launchpad_height3_l", "d"},
    {"launchpad_height4_l", "d"},
    {"second_engine_delay_trigger1_l", "dd"},
    {"second_engine_delay_trigger2_l", "dd"},
    {"second_engine_delay_trigger3_l", "dd"},
    {"second_engine_delay_trigger4_l", "dd"},
    {"Para_fail_detect1_l", "ddd"},
    {"Para_fail_detect2_l", "ddd"},
    {"Para_fail_detect3_l", "ddd"},
    {"Para_fail_detect4_l", "ddd"},
};

// Every caption of the window as it stands, then every text the program gives its widgets
// while it runs; the widgets are left as they were found.
QVector<Misfit> misfitsOf(Tervalink &window)
{
    Ui::Tervalink *ui = window.form();
    FitCheck check;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->objectName().isEmpty() && !label->objectName().startsWith(QLatin1String("qt_")))
            check.label(label);
    }
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->objectName().isEmpty() &&
            !button->objectName().startsWith(QLatin1String("qt_")))
            check.button(button);
    }
    for (QGroupBox *box : window.findChildren<QGroupBox *>())
        check.groupTitle(box);
    check.tabs(ui->tabWidget);
    for (const auto &number : kNumbers) {
        auto *field = window.findChild<QLineEdit *>(QLatin1String(number.first));
        if (!field) {
            check.misfits.append({QLatin1String(number.first), QStringLiteral("(no such field)"),
                                  QStringLiteral("width"), 0, 0});
            continue;
        }
        check.field(field, widestNumber(field, QLatin1String(number.second)));
    }
    const QList<QWidget *> areas = {ui->centralWidget, ui->tab, ui->tab_2, ui->tab_3, ui->tab_4};
    for (QWidget *area : areas) {
        for (QWidget *child : area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            check.inside(child);
    }

    // The link indicator in each of its three states, and the connect button's two captions.
    const QString indicatorText = ui->connected_l->text();
    const QString indicatorLook = ui->connected_l->styleSheet();
    const QVector<QPair<const char *, const char *>> states = {
        {"NIE POŁĄCZONY", looks::kNotConnected},
        {"PORT POŁĄCZONY", looks::kPortConnected},
        {"KESTROLOG POŁĄCZONY", looks::kRecorderConnected},
    };
    for (const auto &state : states) {
        ui->connected_l->setText(tr(state.first));
        ui->connected_l->setStyleSheet(QLatin1String(state.second));
        check.label(ui->connected_l);
    }
    ui->connected_l->setText(indicatorText);
    ui->connected_l->setStyleSheet(indicatorLook);

    const QString connectText = ui->polacz->text();
    for (const char *caption : {"Połącz", "Rozłącz"}) {
        ui->polacz->setText(tr(caption));
        check.button(ui->polacz);
    }
    ui->polacz->setText(connectText);

    // The status bar's hints about a link that does not come up, with long port names and
    // process numbers: each on its one line.
    QTemporaryDir processTable;
    for (const char *program : {"ModemManager", "brltty"}) {
        QFile comm(processTable.filePath(QStringLiteral("4194304/comm")));
        QDir().mkpath(processTable.filePath(QStringLiteral("4194304")));
        if (!comm.open(QIODevice::WriteOnly) || comm.write(program) < 0)
            check.misfits.append({QStringLiteral("statusBar"), QStringLiteral("(no process table)"),
                                  QStringLiteral("width"), 0, 0});
        comm.close();
        tervalinkport::SystemView::Roots roots;
        roots.proc = processTable.path();
        const tervalinkport::SystemView system(roots);
        using Problem = tervalinkport::OpenProblem;
        const QString failed = tr("Blad") + QStringLiteral(": ");
        Problem busy{Problem::Kind::Busy,
                     QStringLiteral("ttyUSB10"),
                     {{4194304, QStringLiteral("tervalink-cli")}},
                     QString(),
                     QString()};
        const Problem refused{Problem::Kind::NoPermission,
                              QStringLiteral("ttyUSB10"),
                              {},
                              QStringLiteral("dialout"),
                              QString()};
        const Problem gone{Problem::Kind::Gone, QStringLiteral("ttyUSB10"), {}, {}, {}};
        QSerialPort probe;
        for (const QString &text :
             {failed + tervalinkport::describe(busy), failed + tervalinkport::describe(refused),
              failed + tervalinkport::describe(gone),
              tervalinkport::noAnswerHint(QStringLiteral("ttyACM10"), false, system),
              tervalinkport::noAnswerHint(QStringLiteral("ttyUSB10"), false, system),
              tervalinkport::noAnswerHint(QStringLiteral("ttyV10"), true, system),
              tervalinkport::noAnswerHint(QStringLiteral("ttyV10"), false, system),
              tervalinkport::nothingFoundHint(probe, system).join(QLatin1Char(' '))})
            check.statusMessage(ui->statusBar, text);
        busy.holders.first().name = QString::fromLatin1(program);
        check.statusMessage(ui->statusBar, failed + tervalinkport::describe(busy));
    }

    // The igniter names as the readings show them: black on a red strip while firing, white on
    // black otherwise.
    for (QLabel *igniter : {ui->fuse_para1_l, ui->fuse_para2_l, ui->fuse_stage2_l}) {
        const QString look = igniter->styleSheet();
        for (const char *state : {"color: black;", "color: white;"}) {
            igniter->setStyleSheet(QLatin1String(state));
            check.label(igniter);
        }
        igniter->setStyleSheet(look);
    }
    return check.misfits;
}

enum class Language { Polish, English };

// The font a desktop might give, wider and larger than the program's own.
QFont wideDesktopFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 11);
}

// A window as the program's start-up makes it, in the language asked for; the catalogue is
// taken out again with the window.
class StartedWindow
{
public:
    explicit StartedWindow(Language language)
    {
        if (language == Language::English) {
            m_loaded = m_translator.load(QStringLiteral(TERVALINK_EN_QM));
            QCoreApplication::installTranslator(&m_translator);
        }
        m_window = newWindowAfterScan();
        if (m_window) {
            fixFormFonts(*m_window);
            m_window->show();
            m_exposed = QTest::qWaitForWindowExposed(m_window.get());
        }
    }
    ~StartedWindow()
    {
        m_window.reset();
        QCoreApplication::removeTranslator(&m_translator);
    }

    bool ready(Language language) const
    {
        return m_window && m_exposed && (language == Language::Polish || m_loaded);
    }
    Tervalink &window() { return *m_window; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
    bool m_exposed = false;
    std::unique_ptr<Tervalink> m_window;
};

int expectedInt(const char *variable)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(variable, &ok);
    return ok ? value : -1;
}

// A property of a top-level window as the X server has it, through xprop.
QString x11Property(QWidget *window, const char *property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QLatin1String(property)});
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("<xprop did not finish>");
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

} // namespace

Q_DECLARE_METATYPE(Language)

class TestFit : public QObject
{
    Q_OBJECT

private slots:
    void conditions();
    void programFont();
    void everythingFits_data();
    void everythingFits();
    void formFontsKeepTheirSizes();
    void titlesAndIcon();
};

// The process runs under the condition its ctest entry names, so the checks below are made
// where they are meant to be made.
void TestFit::conditions()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    const int dpi = expectedInt("FIT_EXPECT_DPI");
    if (dpi > 0)
        QCOMPARE(started.window().logicalDpiY(), dpi);
    const int ratio = expectedInt("FIT_EXPECT_RATIO");
    if (ratio > 0)
        QCOMPARE(started.window().devicePixelRatioF(), qreal(ratio));
    const QByteArray family = qgetenv("FIT_EXPECT_DESKTOP_FAMILY");
    if (!family.isEmpty())
        QCOMPARE(desktopFont.family(), QString::fromUtf8(family));
    if (!qEnvironmentVariableIsEmpty("FIT_EXPECT_FULL_HINTING")) {
        // Fully hinted, advances snap to whole pixels: the 5.6 px of a "0" at 11 px become 6.
        const QFontMetricsF metrics(QApplication::font());
        const qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
        QVERIFY2(digit == std::round(digit), qPrintable(QString::number(digit)));
    }
}

// The program's family is installed (scripts/install-deps.sh, the package's dependencies) and
// is the one the window's texts use, whatever the desktop gave.
void TestFit::programFont()
{
    const QFontInfo shown(QApplication::font());
    QVERIFY2(shown.family() == QLatin1String("Carlito"),
             qPrintable(QStringLiteral("the texts are drawn in %1; is fonts-crosextra-carlito "
                                       "installed?")
                            .arg(shown.family())));
    QCOMPARE(QApplication::font().pixelSize(), 11);
}

void TestFit::everythingFits_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("wideDesktopFont");
    QTest::newRow("Polish") << Language::Polish << false;
    QTest::newRow("English") << Language::English << false;
    QTest::newRow("Polish, desktop font DejaVu Sans 11") << Language::Polish << true;
    QTest::newRow("English, desktop font DejaVu Sans 11") << Language::English << true;
}

void TestFit::everythingFits()
{
    QFETCH(Language, language);
    QFETCH(bool, wideDesktopFont);
    if (wideDesktopFont) {
        // As a desktop would have set it when the application object was made; the program's
        // start-up then puts its own in place.
        QApplication::setFont(::wideDesktopFont());
        setUpApplication();
    }
    StartedWindow started(language);
    QVERIFY(started.ready(language));
    const QVector<Misfit> misfits = misfitsOf(started.window());
    QVERIFY2(misfits.isEmpty(), qPrintable(QLatin1Char('\n') + describe(misfits)));
}

// The form's own sizes in pixels at 96 dpi, whatever the DPI: 22 pt bold, 16 pt, 14 pt, 12 pt;
// the bold igniter names at the program's size; only the pressure reading one pixel smaller.
void TestFit::formFontsKeepTheirSizes()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    Ui::Tervalink *ui = started.window().form();
    const int text = QApplication::font().pixelSize();

    QCOMPARE(ui->settings_b->font().pixelSize(), 29);
    QVERIFY(ui->settings_b->font().bold());
    QCOMPARE(ui->polacz->font().pixelSize(), 21);
    QCOMPARE(ui->connected_l->font().pixelSize(), 19);
    QCOMPARE(ui->rescan->font().pixelSize(), 16);
    for (QLabel *igniter : {ui->fuse_para1_l, ui->fuse_para2_l, ui->fuse_stage2_l}) {
        QCOMPARE(igniter->font().pixelSize(), text);
        QVERIFY(igniter->font().bold());
    }
    QCOMPARE(ui->Pressure_l->font().pixelSize(), text - 1);
    QCOMPARE(ui->Kat_l->font().pixelSize(), text);
    QCOMPARE(ui->Sekundy_2->font().pixelSize(), text);
    QCOMPARE(ui->owner_name_l->font().pixelSize(), text);
    QCOMPARE(ui->groupBoxOwner->font().pixelSize(), text);
    QCOMPARE(ui->tabWidget->tabBar()->font().pixelSize(), text);
}

// The main window keeps its own title and has the program's icon in the sizes a window shows;
// message boxes take the program's name as their title, which under X11 is read back from the
// server for one box.
void TestFit::titlesAndIcon()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    Tervalink &window = started.window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Tervalink v.2.2"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tervalink"));

    const QIcon icon = window.windowIcon();
    QVERIFY(!icon.isNull());
    for (int size : {16, 32, 48, 64}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QStringLiteral("no %1 px icon").arg(size)));
    }

    if (qEnvironmentVariableIsEmpty("FIT_CHECK_X11_TITLES"))
        return;
    QCOMPARE(x11Property(&window, "_NET_WM_NAME"),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Tervalink v.2.2\""));
    QVERIFY2(
        x11Property(&window, "_NET_WM_ICON").startsWith(QLatin1String("_NET_WM_ICON(CARDINAL)")),
        "the window has no icon");
    QString boxTitle;
    answerBoxes([&] {
        QTimer::singleShot(0, [&] {
            if (QWidget *box = QApplication::activeModalWidget())
                boxTitle = x11Property(box, "_NET_WM_NAME");
        });
        window.form()->settings_b->click(); // not connected: a warning box
    });
    QCOMPARE(boxTitle, QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Tervalink\""));
}

int main(int argc, char *argv[])
{
    PrivateRuntimeDir runtime;
    if (!runtime.isValid())
        return 1;
    prepareDisplay();
    QApplication application(argc, argv);
    desktopFont = QApplication::font();
    setUpApplication();
    TestFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fit.moc"
