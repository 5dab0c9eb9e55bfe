// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration history's texts fit where they are shown, Polish and English, under each
// condition the form's fit is checked under (CMake starts this test with the environment of
// every form_fit_* test): in the history window every label, button, list entry and column
// heading, with the longest changes a history can list, and in the main window the notice at
// the right end of the status bar beside the status texts it shares the bar with.
#include "formtestsupport.h"
#include "historywindow.h"
#include "recorderhistory.h"
#include "startup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The value each data row carries. Polish is the language the texts are written in within the
// source, so it needs no translator; English works only while m_english is installed.
enum class Language { Polish, English };

// Looks the text up in the "Tervalink" context rather than the test's own. With no translator
// installed, translate() gives back its source text, which is how the Polish rows get theirs.
QString translated(const char *polish)
{
    return QCoreApplication::translate("Tervalink", polish);
}

// A history whose entries name the longest values the fields take: the owner's name and
// telephone number at their longest, every option of a configuration, corrections.
void fillHistory(const config::SnapshotStore &store, const QString &serial)
{
    // Every parameter starts from its startText, or from a null string where it has none, so a
    // snapshot holds a value for each address before the long ones are put in.
    config::Values values = kestrolog::valuesByAddress([](const kestrolog::Parameter &p) {
        return p.startText ? QString::fromLatin1(p.startText) : QString();
    });
    values[kestrolog::address::kSerialNumber] = serial;
    const QVector<config::Reason> reasons = {config::Reason::Read, config::Reason::BeforeRestore,
                                             config::Reason::AfterRestore};
    // The same map is changed from round to round, so neighbouring snapshots differ in every long
    // value: "999", "-999", "999" for the numbers, M, W, M for the name and 8, 7, 6 for the
    // telephone digits.
    for (int i = 0; i < reasons.size(); ++i) {
        config::Snapshot snapshot;
        snapshot.serial = serial;
        snapshot.firmware = QStringLiteral("2.2");
        snapshot.reason = reasons.at(i);
        snapshot.program = QLatin1String(config::kCliProgram);
        for (const kestrolog::Parameter &p : kestrolog::parameters()) {
            // The exception keeps a disabledField match from overwriting the serial number, which
            // has to agree with snapshot.serial.
            if (p.slot == 4 || (p.disabledField && p.address != kestrolog::address::kSerialNumber))
                values[p.address] = i % 2 ? QStringLiteral("-999") : QStringLiteral("999");
        }
        // Set after the loop over the parameters, so these two win over any number the loop may
        // have written at their addresses.
        values[kestrolog::address::kOwnerName] = QString(30, QLatin1Char(i % 2 ? 'W' : 'M'));
        values[kestrolog::address::kOwnerPhone] = QString(20, QLatin1Char('8' - i));
        snapshot.values = values;
        QString error;
        // QVERIFY2 returns from this helper only. After a failed store the caller goes on, with
        // fewer snapshots than it counts on.
        QVERIFY2(store.store(snapshot, &error) == config::SnapshotStore::Outcome::Stored,
                 qPrintable(error));
    }
}

// Gathers every text that does not fit instead of stopping at the first, so one run reports them
// all. The caller fails the test once, at the end, if any line was gathered.
class Misfits
{
public:
    // A text that needs exactly the space it has fits: 80 of 80 px passes, 81 of 80 is reported.
    void check(const QString &what, int needed, int available)
    {
        if (needed > available)
            m_lines
                << QStringLiteral("%1: needs %2 px, has %3").arg(what).arg(needed).arg(available);
    }
    void label(QLabel *label)
    {
        // A widget is visible only once its window is shown, so the window must be on the screen
        // before this is called, or everything is passed over.
        if (!label->isVisible() || label->text().isEmpty())
            return;
        // A wrapped label can take any width by adding lines, so what counts is the height its
        // text needs at the width the layout gave it.
        if (label->wordWrap()) {
            check(label->text() + QStringLiteral(" (height)"),
                  label->heightForWidth(label->width()), label->height());
        } else {
            check(label->text(), label->sizeHint().width(), label->width());
            check(label->text() + QStringLiteral(" (height)"), label->sizeHint().height(),
                  label->height());
        }
    }
    void widget(QWidget *widget, const QString &text)
    {
        if (!widget->isVisible())
            return;
        check(text, widget->sizeHint().width(), widget->width());
        check(text + QStringLiteral(" (height)"), widget->sizeHint().height(), widget->height());
    }
    void tree(QTreeWidget *tree)
    {
        QHeaderView *header = tree->header();
        for (int c = 0; c < tree->columnCount(); ++c) {
            const QString heading = tree->headerItem()->text(c);
            // The style leaves this margin on both sides of a heading: a 60 px text with a margin
            // of 4 needs a section of 68.
            const int margin =
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            check(QStringLiteral("heading ") + heading,
                  header->fontMetrics().horizontalAdvance(heading) + 2 * margin,
                  header->sectionSize(c));
        }
        // Each entry's text as the list draws it, whole: no column narrower than its entries need,
        // and no scrolling to see them where the screen is wide enough.
        const QAbstractItemModel *model = tree->model();
        // A queue of parents still to visit, begun with the invalid index that stands for the
        // root. Every row joins it in turn, so nested entries are measured at any depth.
        QVector<QModelIndex> parents = {QModelIndex()};
        while (!parents.isEmpty()) {
            const QModelIndex parent = parents.takeFirst();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                parents << model->index(row, 0, parent);
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    const QModelIndex index = model->index(row, c, parent);
                    const QString text = index.data().toString();
                    // A spanned entry is drawn across all the columns, so the width of a single
                    // section says nothing about it.
                    if (text.isEmpty() || tree->isFirstColumnSpanned(row, parent))
                        continue;
                    QStyleOptionViewItem option;
                    option.initFrom(tree);
                    // The first column gives up one indentation per level to the tree.
                    int depth = tree->rootIsDecorated() ? 1 : 0;
                    for (QModelIndex up = parent; up.isValid(); up = up.parent())
                        ++depth;
                    // With a decorated root and an indentation of 20, a child of a top-level entry
                    // has depth 2, so a 100 px text in the first column needs 140.
                    const int needed = tree->itemDelegate()->sizeHint(option, index).width() +
                                       (c == 0 ? depth * tree->indentation() : 0);
                    check(text, needed, header->sectionSize(c));
                }
            }
        }
        const int screen = tree->screen()->availableGeometry().width();
        // A scroll bar's maximum is 0 when nothing is out of sight. On a 1000 px screen this is
        // demanded of windows narrower than 900; a wider one has little room left to grow, so it
        // may scroll.
        if (tree->window()->width() < screen * 9 / 10)
            check(QStringLiteral("the list, without scrolling"),
                  tree->horizontalScrollBar()->maximum(), 0);
    }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
};

} // namespace

// Lets QTest keep a Language in a data column and QFETCH take it out. It specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Language)

class TestHistoryFit : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs private slots as tests, and calls the one ending in _data first to get the rows
    // of its namesake.
    void historyWindowFits_data();
    void historyWindowFits();
    void noticeFitsTheStatusBar_data();
    void noticeFitsTheStatusBar();

private:
    bool useLanguage(Language language);
    QTranslator m_english;
};

bool TestHistoryFit::useLanguage(Language language)
{
    // A row that failed returned before its own clean-up, so the translator may still be installed
    // here; without this a Polish row could show English texts.
    QCoreApplication::removeTranslator(&m_english);
    if (language == Language::Polish)
        return true;
    // False when the file cannot be loaded, which fails the row instead of measuring Polish texts
    // under an English name.
    return m_english.load(QStringLiteral(TERVALINK_EN_QM)) &&
           QCoreApplication::installTranslator(&m_english);
}

void TestHistoryFit::historyWindowFits_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("serial");
    QTest::newRow("Polish, shared history") << Language::Polish << "0";
    QTest::newRow("English, shared history") << Language::English << "0";
    QTest::newRow("Polish, serial number") << Language::Polish << "99999";
    QTest::newRow("English, serial number") << Language::English << "99999";
}

void TestHistoryFit::historyWindowFits()
{
    QFETCH(Language, language);
    QFETCH(QString, serial);
    QVERIFY(useLanguage(language));
    // Declared before the store and the window, so the directory is removed only after both are
    // gone.
    QTemporaryDir root;
    const config::SnapshotStore store(root.path());
    fillHistory(store, serial);
    HistoryWindow window(store);
    window.setConnected(serial, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // One entry for each snapshot stored. Without this an empty list would pass every check below.
    QCOMPARE(window.snapshotList()->topLevelItemCount(), 3);

    Misfits misfits;
    for (QLabel *label : window.findChildren<QLabel *>())
        misfits.label(label);
    for (QPushButton *button : window.findChildren<QPushButton *>())
        misfits.widget(button, button->text());
    misfits.widget(window.serialChoice(), window.serialChoice()->currentText());
    misfits.tree(window.snapshotList());
    QVERIFY2(misfits.isEmpty(), qPrintable(QLatin1Char('\n') + misfits.text()));
    QCoreApplication::removeTranslator(&m_english);
}

void TestHistoryFit::noticeFitsTheStatusBar_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("Polish") << Language::Polish;
    QTest::newRow("English") << Language::English;
}

// The notice with its longest text, and beside it the status texts of a connected window.
void TestHistoryFit::noticeFitsTheStatusBar()
{
    QFETCH(Language, language);
    QVERIFY(useLanguage(language));
    QTemporaryDir root;
    std::unique_ptr<Tervalink> window = newWindow();
    auto *history = new RecorderHistory(*window, root.path());
    prepareWindow(*window, window->form()->menuPlik, window->form()->actionZako_cz);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStatusBar *bar = window->form()->statusBar;
    QToolButton *notice = history->notice();
    const QStringList messages = {translated("Polaczono z Kestrologem"),
                                  translated("Nie rozpoznano polecenia"),
                                  translated("Utracono połączenie z portem")};
    Misfits misfits;
    for (const QString &text :
         {tr("Inne niż w ostatniej kopii: %1").arg(26), tr("Kopia ustawień niezapisana")}) {
        // The notice's width follows its text, and with it the room left for the messages, so each
        // message is measured again beside each text.
        notice->setText(text);
        notice->show();
        QTest::qWait(50); // the status bar lays itself out again
        misfits.widget(notice, text);
        // A message has the room from the bar's left edge to the notice. One 200 px wide needs 208
        // with the 8 px allowance, and fits if the notice starts at 300 and the contents at 2.
        for (const QString &message : messages)
            misfits.check(message + QStringLiteral(" beside ") + text,
                          bar->fontMetrics().horizontalAdvance(message) + 8,
                          notice->x() - bar->contentsRect().left());
    }
    QVERIFY2(misfits.isEmpty(), qPrintable(QLatin1Char('\n') + misfits.text()));
    // The window goes first, since removing a translator sends a language change to the windows
    // that still exist.
    window.reset();
    QCoreApplication::removeTranslator(&m_english);
}

int main(int argc, char *argv[])
{
    // Made before the application and, being declared first, destroyed after it. If it is not
    // valid the program ends with 1 before any test runs.
    PrivateRuntimeDir runtime;
    if (!runtime.isValid())
        return 1;
    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    setUpApplication();
    TestHistoryFit test;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_historyfit.moc"
