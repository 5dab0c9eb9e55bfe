// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the window fits the rectangle the form gives its widget, Polish and English,
// including the texts the widgets take while the program runs (the status bar's hints too),
// every numeric field shows its longest number without scrolling, all four tabs show without
// scroll arrows, every text can be read against the background it is painted on, and the whole
// window lies on its screen: with the program's own start-up (app/startup.h) under the logical
// DPI, scale, desktop font, style and colours this process was started with. The program's look
// holds once the event loop has run, in the window and in its message boxes. CMake runs the test
// once per such condition and says through the environment what the condition must be:
//   FIT_EXPECT_DPI             the window's logical DPI
//   FIT_EXPECT_RATIO           the window's device pixel ratio
//   FIT_EXPECT_FITTED          set where the desktop's scale and zoom together are too large for
//                              the screen: the ratio is the largest at which the window fits
//   FIT_EXPECT_DESKTOP_FAMILY  the family of the desktop's font, before the program sets its own
//   FIT_EXPECT_DESKTOP_STYLE   the desktop's style, before the program sets its own
//   FIT_EXPECT_DARK_DESKTOP    set where the desktop's colours are dark
//   FIT_EXPECT_FULL_HINTING    set where fontconfig is told to hint fully: it must be in force
//   FIT_EXPECT_NO_SYSTEM_FONT  set where fontconfig is kept from the installed copy of the
//                              program's font, which must then come from the program itself
//   FIT_CHECK_X11_TITLES       set under X11: the titles and icon as the X server has them
// The font sizes of formFontsKeepTheirSizes are the form's: whoever changes a font in
// ui/tervalink.ui edits them there too.
#include "diagnosis.h"
#include "formtestsupport.h"
#include "look.h"
#include "looks.h"
#include "plotswindow.h"
#include "startup.h"
#include "windowscale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSerialPort>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The application's font, style and palette as the platform gave them, before the program's own.
QFont desktopFont;
QString desktopStyle;
QPalette desktopPalette;
// QT_SCALE_FACTOR as the condition set it, before the program's start-up.
QByteArray desktopScaleFactor;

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

// Where the style puts the text of a widget, in the widget's coordinates.
QRect buttonTextRoom(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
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
    return button->style()->subElementRect(contents, &option, button);
}

QRect tabTextRoom(QTabBar *bar, int index)
{
    QStyleOptionTab option;
    option.initFrom(bar);
    option.rect = bar->tabRect(index);
    option.text = bar->tabText(index);
    option.shape = bar->shape();
    option.documentMode = bar->documentMode();
    return bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
}

QRect groupTitleRoom(QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
}

QRect fieldTextRoom(QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return field->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, field)
        .marginsRemoved(field->textMargins());
}

QRect comboTextRoom(QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = combo->currentText();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                          QStyle::SC_ComboBoxEditField, combo);
}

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
        const QRect room = buttonTextRoom(button);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, text);
        compare(button, text, QStringLiteral("width"), needed.width(), room.width());
        compare(button, text, QStringLiteral("height"), needed.height(), room.height());
    }

    void tabs(QTabWidget *tabs)
    {
        QTabBar *bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect room = tabTextRoom(bar, i);
            const QString text = bar->tabText(i);
            const QSize needed = bar->fontMetrics().size(Qt::TextShowMnemonic, text);
            const QString name = QStringLiteral("tab of %1").arg(tabs->widget(i)->objectName());
            compare(name, text, QStringLiteral("width"), needed.width(), room.width());
            compare(name, text, QStringLiteral("height"), needed.height(), room.height());
        }
    }

    void groupTitle(QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        const QRect title = groupTitleRoom(box);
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
        const QRect contents = fieldTextRoom(field);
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

// Every caption of the plot window, with the texts its buttons take while it runs, and the
// items of its span list; its layouts must have given each the room it needs.
QVector<Misfit> misfitsOfPlots(PlotsWindow &plots)
{
    FitCheck check;
    auto settle = [&plots] {
        QApplication::sendPostedEvents();
        plots.layout()->activate();
    };
    auto checkAll = [&] {
        settle();
        for (QLabel *label : plots.findChildren<QLabel *>()) {
            if (!label->objectName().isEmpty())
                check.label(label);
        }
        for (QAbstractButton *button : plots.findChildren<QAbstractButton *>()) {
            if (!button->objectName().isEmpty())
                check.button(button);
        }
    };
    checkAll();
    // Paused and recording, the two buttons carry their other captions; the status line says
    // more.
    auto *pause = plots.findChild<QPushButton *>(QStringLiteral("pauseButton"));
    auto *record = plots.findChild<QPushButton *>(QStringLiteral("recordButton"));
    const QString recordText = record->text();
    plots.setPaused(true);
    record->setText(tr("Zatrzymaj nagrywanie"));
    checkAll();
    plots.setPaused(false);
    record->setText(recordText);
    if (!pause)
        check.misfits.append({QStringLiteral("pauseButton"), QStringLiteral("(no such button)"),
                              QStringLiteral("width"), 0, 0});

    auto *spans = plots.findChild<QComboBox *>(QStringLiteral("spanBox"));
    QStyleOptionComboBox option;
    option.initFrom(spans);
    const QRect room = spans->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, spans);
    for (int i = 0; i < spans->count(); ++i) {
        if (spans->fontMetrics().horizontalAdvance(spans->itemText(i)) > room.width())
            check.misfits.append({spans->objectName(), spans->itemText(i), QStringLiteral("width"),
                                  spans->fontMetrics().horizontalAdvance(spans->itemText(i)),
                                  room.width()});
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
            prepareWindow(*m_window, m_window->form()->menuPlik, m_window->form()->actionZako_cz);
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

qreal expectedReal(const char *variable)
{
    bool ok = false;
    const qreal value = qEnvironmentVariable(variable).toDouble(&ok);
    return ok ? value : -1;
}

bool expected(const char *variable)
{
    return !qEnvironmentVariableIsEmpty(variable);
}

// Contrast of text against its background, as the colours are painted: the ratio of the
// relative luminances (L1 + 0.05) / (L2 + 0.05), 1 for the same colour, 21 for black on white.
double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double s = value / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Below this a text is hard to read (the large-text threshold of the usual accessibility rule).
constexpr double kReadableContrast = 3.0;
// A text's colour is the one farthest in contrast from the background that at least this many
// pixels reach, so that a stray pixel of an edge does not count as text.
constexpr int kInkPixels = 4;

struct Painted
{
    QRgb background;
    QRgb text;
    double ratio;
};

// The background of `area` of `image` is its most frequent colour; see kInkPixels for the text.
Painted paintedContrast(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    if (counts.isEmpty())
        return {0, 0, 0};
    QRgb background = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > counts.value(background))
            background = it.key();
    }
    QVector<QPair<double, QRgb>> byContrast;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        byContrast.append({contrast(it.key(), background), it.key()});
    std::sort(byContrast.begin(), byContrast.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    int pixels = 0;
    for (const auto &colour : byContrast) {
        pixels += counts.value(colour.second);
        if (pixels >= kInkPixels)
            return {background, colour.second, colour.first};
    }
    return {background, background, 1};
}

// Where each text of a widget is painted, in the widget's coordinates, with a name for it.
QVector<QPair<QString, QRect>> textAreas(QWidget *widget)
{
    const QString name = widget->objectName();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return {{name, label->text().isEmpty() ? QRect() : label->contentsRect()}};
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return {{name, fieldTextRoom(field)}};
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return {{name, buttonTextRoom(button)}};
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return {{name, comboTextRoom(combo)}};
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        return {{name + QStringLiteral(" title"), groupTitleRoom(box)}};
    QVector<QPair<QString, QRect>> areas;
    if (auto *bar = qobject_cast<QTabBar *>(widget)) {
        for (int i = 0; i < bar->count(); ++i)
            areas.append({QStringLiteral("tab \"%1\"").arg(bar->tabText(i)), tabTextRoom(bar, i)});
    }
    return areas;
}

// The texts of the window's labels, fields, buttons, tabs and group titles, each with its
// contrast as painted; disabled widgets, which are meant to look faint, are left out. Fields
// without text get some for the look.
class ReadabilityCheck
{
public:
    explicit ReadabilityCheck(Tervalink &window) : m_window(window) {}

    // Paints the window as it stands and measures every text that shows.
    void measure(const QString &state)
    {
        QVector<QPair<QLineEdit *, QString>> emptied;
        for (QLineEdit *field : m_window.findChildren<QLineEdit *>()) {
            if (field->text().isEmpty()) {
                emptied.append({field, QString()});
                field->setText(QStringLiteral("1234567890"));
            }
        }
        const QImage image = m_window.grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        for (QWidget *widget : m_window.findChildren<QWidget *>()) {
            if (!widget->isVisible() || !widget->isEnabled() || widget->objectName().isEmpty() ||
                widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            for (const auto &area : textAreas(widget)) {
                if (area.second.isEmpty())
                    continue;
                const QRect inWindow(widget->mapTo(&m_window, area.second.topLeft()),
                                     area.second.size());
                const QRect pixels(int(std::ceil(inWindow.x() * ratio)),
                                   int(std::ceil(inWindow.y() * ratio)),
                                   int(std::floor(inWindow.width() * ratio)),
                                   int(std::floor(inWindow.height() * ratio)));
                const Painted painted = paintedContrast(image, pixels);
                const QString key = area.first + QStringLiteral(" (") + state + QLatin1Char(')');
                if (painted.ratio < kReadableContrast)
                    m_faint.insert(key, painted);
                ++m_measured;
            }
        }
        for (const auto &field : emptied)
            field.first->setText(field.second);
    }

    int measured() const { return m_measured; }

    QString faint() const
    {
        QStringList lines;
        for (auto it = m_faint.constBegin(); it != m_faint.constEnd(); ++it) {
            lines << QStringLiteral("%1: text %2 on %3, contrast %4")
                         .arg(it.key(), QColor(it->text).name(), QColor(it->background).name())
                         .arg(it->ratio, 0, 'f', 2);
        }
        return lines.join(QLatin1Char('\n'));
    }

private:
    Tervalink &m_window;
    QMap<QString, Painted> m_faint;
    int m_measured = 0;
};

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
    void programLook();
    void everythingFits_data();
    void everythingFits();
    void allTabsShow_data();
    void allTabsShow();
    void textsReadable();
    void windowOnScreen();
    void boxesTakeTheLook();
    void formFontsKeepTheirSizes();
    void titlesAndIcon();
    void plotWindowFits_data();
    void plotWindowFits();
};

// The process runs under the condition its ctest entry names, so the checks below are made
// where they are meant to be made.
void TestFit::conditions()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    Tervalink &window = started.window();
    const int dpi = expectedInt("FIT_EXPECT_DPI");
    if (dpi > 0)
        QCOMPARE(window.logicalDpiY(), dpi);
    const qreal ratio = expectedReal("FIT_EXPECT_RATIO");
    if (ratio > 0)
        QCOMPARE(window.devicePixelRatioF(), ratio);
    // The scale the program chose is its own: whatever it starts gets the desktop's.
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), desktopScaleFactor);
    if (expected("FIT_EXPECT_FITTED")) {
        // The window and the room for its frame fit the screen, and would not at 1 % more.
        const qreal scale = window.devicePixelRatioF();
        const QSizeF available = QSizeF(window.screen()->availableGeometry().size()) * scale;
        const QSizeF framed = QSizeF(window.size() + kFrameAllowance) * scale;
        const QString sizes = QStringLiteral("window with frame %1 x %2 at %3 in %4 x %5")
                                  .arg(framed.width())
                                  .arg(framed.height())
                                  .arg(scale)
                                  .arg(available.width())
                                  .arg(available.height());
        QVERIFY2(framed.width() <= available.width() + 1 &&
                     framed.height() <= available.height() + 1,
                 qPrintable(sizes));
        QVERIFY2(framed.width() * 1.01 > available.width() ||
                     framed.height() * 1.01 > available.height(),
                 qPrintable(sizes));
    }
    const QByteArray family = qgetenv("FIT_EXPECT_DESKTOP_FAMILY");
    if (!family.isEmpty())
        QCOMPARE(desktopFont.family(), QString::fromUtf8(family));
    const QByteArray style = qgetenv("FIT_EXPECT_DESKTOP_STYLE");
    if (!style.isEmpty())
        QCOMPARE(desktopStyle, QString::fromUtf8(style));
    if (expected("FIT_EXPECT_DARK_DESKTOP")) {
        QVERIFY2(desktopPalette.color(QPalette::Window).lightness() < 128 &&
                     desktopPalette.color(QPalette::Text).lightness() > 128,
                 qPrintable(QStringLiteral("the desktop's colours: text %1 on %2")
                                .arg(desktopPalette.color(QPalette::Text).name(),
                                     desktopPalette.color(QPalette::Window).name())));
    }
    if (expected("FIT_EXPECT_FULL_HINTING")) {
        // Fully hinted, advances snap to whole pixels: the 5.6 px of a "0" at 11 px become 6.
        const QFontMetricsF metrics(QApplication::font());
        const qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
        QVERIFY2(digit == std::round(digit), qPrintable(QString::number(digit)));
    }
    if (expected("FIT_EXPECT_NO_SYSTEM_FONT")) {
        QProcess list;
        list.start(QStringLiteral("fc-list"), {QLatin1String(kProgramFamily)});
        QVERIFY2(list.waitForFinished(10000), "fc-list did not finish");
        QVERIFY2(list.readAllStandardOutput().trimmed().isEmpty(),
                 "fontconfig still finds the installed copy of the program's font");
    }
}

// The program's look holds once the event loop has run, whatever the desktop gave and set
// again since (qt5ct sets its font and the user's style sheet from the event loop): its style
// without a style sheet for the whole application, its palette, and its font, which it carries
// itself and which is the one the window's texts use.
void TestFit::programLook()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QCOMPARE(QApplication::style()->objectName(), programStyleName());
    QCOMPARE(qApp->styleSheet(), QString());
    QVERIFY2(QApplication::palette() == programPalette(), "the palette is not the program's");
    QCOMPARE(QApplication::font(), programFont());
    const QFontInfo shown(started.window().form()->Sekundy_2->font());
    QCOMPARE(shown.family(), QLatin1String(kProgramFamily));
    QCOMPARE(shown.pixelSize(), kTextPixels);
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

// The four tabs of the options lie wholly on the tab bar; no scroll arrows hide any of them.
void TestFit::allTabsShow_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("Polish") << Language::Polish;
    QTest::newRow("English") << Language::English;
}

void TestFit::allTabsShow()
{
    QFETCH(Language, language);
    StartedWindow started(language);
    QVERIFY(started.ready(language));
    QTabBar *bar = started.window().form()->tabWidget->tabBar();
    QCOMPARE(bar->count(), 4);
    for (int i = 0; i < bar->count(); ++i) {
        QVERIFY2(
            bar->rect().contains(bar->tabRect(i)),
            qPrintable(QStringLiteral("tab \"%1\" lies outside the tab bar").arg(bar->tabText(i))));
    }
    for (QToolButton *arrow : bar->findChildren<QToolButton *>())
        QVERIFY2(!arrow->isVisible(), "the tab bar shows scroll arrows");
}

// Every text the window shows stands out from what it is painted on, in a grab of the window:
// on each tab page, with the option and owner fields grey (as started), white (in step with the
// recorder) and pink (edited, their tabs' titles marked), the link indicator in its three colours
// and the igniter strips black and red.
void TestFit::textsReadable()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    Tervalink &window = started.window();
    Ui::Tervalink *ui = window.form();
    ui->com_number->addItem(QStringLiteral("ttyUSB0"));
    ReadabilityCheck check(window);
    for (int page = 0; page < ui->tabWidget->count(); ++page) {
        ui->tabWidget->setCurrentIndex(page);
        check.measure(QStringLiteral("page %1 as started").arg(page + 1));
    }
    ui->tabWidget->setCurrentIndex(0);

    QVector<QPair<QWidget *, QString>> looksBefore;
    for (QWidget *widget : window.findChildren<QWidget *>())
        looksBefore.append({widget, widget->styleSheet()});
    const auto restyle = [&](const QList<QWidget *> &widgets, const char *look) {
        for (QWidget *widget : widgets)
            widget->setStyleSheet(QLatin1String(look));
    };
    QList<QWidget *> editable;
    for (QLineEdit *field : window.findChildren<QLineEdit *>()) {
        if (!field->isReadOnly() && field->isEnabled())
            editable.append(field);
    }
    const QList<QWidget *> strips = {ui->fuse_para1_g, ui->fuse_para2_g, ui->fuse_stage2_g};
    const QList<QWidget *> names = {ui->fuse_para1_l, ui->fuse_para2_l, ui->fuse_stage2_l};

    restyle(editable, looks::kSavedField);
    restyle({ui->connected_l}, looks::kPortConnected);
    restyle(strips, looks::kIgniterStripOn);
    restyle(names, looks::kIgniterLabelOn);
    check.measure(QStringLiteral("white fields, port connected, igniters firing"));
    restyle(editable, looks::kEditedField);
    restyle({ui->connected_l}, looks::kRecorderConnected);
    restyle(strips, looks::kIgniterStripOff);
    restyle(names, looks::kIgniterLabelOff);
    // The tab titles as they mark a tab that holds a pink field.
    QTabBar *tabs = ui->tabWidget->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabTextColor(i, QColor(looks::kEditedTabTitle));
    check.measure(QStringLiteral("pink fields, recorder connected, igniters idle"));
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabTextColor(i, QColor());
    for (const auto &look : looksBefore)
        look.first->setStyleSheet(look.second);
    ui->com_number->clear();

    QVERIFY2(check.measured() > 100, qPrintable(QString::number(check.measured())));
    QVERIFY2(check.faint().isEmpty(), qPrintable(QLatin1Char('\n') + check.faint()));
}

// The whole window, with its frame, lies within the screen's available area.
void TestFit::windowOnScreen()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    Tervalink &window = started.window();
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("window %1,%2 %3 x %4 on a screen of %5 x %6")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));
}

// A message box of the window takes the program's style, palette and font, and its text and
// buttons stand out from their background.
void TestFit::boxesTakeTheLook()
{
    StartedWindow started(Language::Polish);
    QVERIFY(started.ready(Language::Polish));
    QString style;
    bool programPaletteUsed = false;
    QString family;
    QString faint;
    int measured = 0;
    ModalAnswerer boxes;
    boxes.setWhileOpen([&](QMessageBox *box) {
        style = box->style()->objectName();
        programPaletteUsed = box->palette() == programPalette();
        family = QFontInfo(box->font()).family();
        const QImage image = box->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        for (QWidget *widget : box->findChildren<QWidget *>()) {
            const bool text = qobject_cast<QLabel *>(widget) || qobject_cast<QPushButton *>(widget);
            if (!widget->isVisible() || !text)
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget); label && label->text().isEmpty())
                continue; // the icon
            const QRect area(widget->mapTo(box, QPoint()), widget->size());
            const Painted painted =
                paintedContrast(image, QRect((area.topLeft() * ratio), area.size() * ratio));
            ++measured;
            if (painted.ratio < kReadableContrast) {
                faint += QStringLiteral("\n%1: text %2 on %3")
                             .arg(widget->objectName(), QColor(painted.text).name(),
                                  QColor(painted.background).name());
            }
        }
    });
    started.window().form()->settings_b->click(); // not connected: a warning box
    QVERIFY2(boxes.waitForBoxes(1), "no box opened");
    QCOMPARE(style, programStyleName());
    QVERIFY2(programPaletteUsed, "the box's palette is not the program's");
    QCOMPARE(family, QLatin1String(kProgramFamily));
    QVERIFY2(measured >= 2, qPrintable(QString::number(measured)));
    QVERIFY2(faint.isEmpty(), qPrintable(faint));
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
                 qPrintable(QStringLiteral("no %1 px icon: %2 %3")
                                .arg(size)
                                .arg(icon.availableSizes().size())
                                .arg(icon.name())));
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

void TestFit::plotWindowFits_data()
{
    everythingFits_data();
}

// The plot window lays itself out with the program's font, in either language, whatever font
// the desktop had.
void TestFit::plotWindowFits()
{
    QFETCH(Language, language);
    QFETCH(bool, wideDesktopFont);
    if (wideDesktopFont) {
        QApplication::setFont(::wideDesktopFont());
        setUpApplication();
    }
    QTranslator translator;
    if (language == Language::English) {
        QVERIFY(translator.load(QStringLiteral(TERVALINK_EN_QM)));
        QCoreApplication::installTranslator(&translator);
    }
    {
        PlotsWindow plots;
        plots.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plots));
        const QVector<Misfit> misfits = misfitsOfPlots(plots);
        QVERIFY2(misfits.isEmpty(), qPrintable(QLatin1Char('\n') + describe(misfits)));
    }
    QCoreApplication::removeTranslator(&translator);
}

int main(int argc, char *argv[])
{
    PrivateRuntimeDir runtime;
    if (!runtime.isValid())
        return 1;
    desktopScaleFactor = qgetenv("QT_SCALE_FACTOR");
    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    desktopFont = QApplication::font();
    desktopStyle = QApplication::style()->objectName();
    desktopPalette = QApplication::palette();
    setUpApplication();
    TestFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fit.moc"
