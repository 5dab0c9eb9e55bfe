// SPDX-License-Identifier: GPL-3.0-or-later
#include "historywindow.h"

#include "programtext.h"
#include "valuechanges.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shows the stored snapshots of one serial number as a tree, a row for each snapshot with its
// changes beneath. The constructor, setConnected and refresh all go through fillSerials, which
// rebuilds the choice of serial numbers and then calls showSnapshots; a choice made by the user
// reaches showSnapshots directly by signal. showSnapshots reads the store, rebuilds the tree, fits
// its width and updates the buttons. The role defined here keeps each snapshot's file path on its
// row, where selectedPath finds it when a load is requested by signal.
constexpr int kPathRole = Qt::UserRole;

// Works on store keys, not raw serial numbers: recorders that give no number are recognised by
// comparing with the key the store makes from an empty string. A connected key 1234 becomes "1234,
// podłączony".
QString serialCaption(const QString &key, bool connected)
{
    QString caption = key;
    if (key == QLatin1String("0"))
        caption = ProgramText::tr("0 (numer seryjny nieustawiony)");
    else if (key == config::SnapshotStore::key(QString()))
        caption = ProgramText::tr("bez numeru seryjnego");
    return connected ? ProgramText::tr("%1, podłączony").arg(caption) : caption;
}

} // namespace

// The widgets are created without a parent; the layouts below hand them to this window, which then
// owns and deletes them.
HistoryWindow::HistoryWindow(const config::SnapshotStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_serials(new QComboBox), m_shared(new QLabel),
      m_skipped(new QLabel), m_list(new QTreeWidget),
      m_load(new QPushButton(ProgramText::tr("Wczytaj do pól"))),
      m_folder(new QPushButton(ProgramText::tr("Pokaż folder")))
{
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(ProgramText::tr("Historia ustawień Kestrologa"));

    auto *serialLabel = new QLabel(ProgramText::tr("Kestrolog o numerze seryjnym:"));
    serialLabel->setBuddy(m_serials);
    m_serials->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *top = new QHBoxLayout;
    top->addWidget(serialLabel);
    top->addWidget(m_serials);
    top->addStretch();

    m_shared->setWordWrap(true);
    m_skipped->setWordWrap(true);

    m_list->setColumnCount(2);
    m_list->setHeaderLabels(
        {ProgramText::tr("Kiedy"), ProgramText::tr("Dlaczego i co się zmieniło")});
    // Every change is shown whole: the columns take their contents' width, and the list is as
    // wide as they are, as far as the screen allows (fitListToContents).
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every snapshot with its changes beneath it, always open.
    m_list->setRootIsDecorated(false);
    // Stops only the user from folding rows; setExpanded in showSnapshots still opens them.
    m_list->setItemsExpandable(false);

    m_load->setToolTip(
        ProgramText::tr("Wczytuje wybraną kopię do pól okna tak jak plik ustawień: pola "
                        "inne niż w Kestrologu\nstają się różowe. Nic nie zostaje "
                        "wysłane przed naciśnięciem „Zapisz”."));
    m_folder->setToolTip(ProgramText::tr("Otwiera folder, w którym leżą kopie tego Kestrologa"));
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(m_load, QDialogButtonBox::ActionRole);
    buttons->addButton(m_folder, QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(ProgramText::tr("Zamknij"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_shared);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_skipped);
    layout->addWidget(buttons);
    resize(560, 420);

    connect(m_serials, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HistoryWindow::showSnapshots);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::updateButtons);
    connect(m_load, &QPushButton::clicked, this, [this] {
        const QString path = selectedPath();
        if (!path.isEmpty())
            emit loadRequested(path);
    });
    connect(m_folder, &QPushButton::clicked, this, [this] {
        // A connected recorder is listed even before its first snapshot, so its folder may not
        // exist yet and is made before it is opened.
        const QString folder = m_store.folder(shownSerial());
        QDir().mkpath(folder);
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    fillSerials(QString());
}

void HistoryWindow::setConnected(const QString &serial, bool canLoad)
{
    // The empty string must not go through key() here: it means that nothing is connected, while
    // its key is a real entry, the one for recorders without a number.
    m_connected = serial.isEmpty() ? QString() : config::SnapshotStore::key(serial);
    m_canLoad = canLoad;
    fillSerials(m_connected);
}

void HistoryWindow::refresh()
{
    // Passes the key now shown, so the choice survives the rebuild; if that key is gone, the first
    // entry is taken.
    fillSerials(shownSerial());
}

// The serial numbers with a history, and the connected one even before it has one; `wanted`
// chosen when it is there.
void HistoryWindow::fillSerials(const QString &wanted)
{
    QStringList keys = m_store.serials();
    if (!m_connected.isEmpty() && !keys.contains(m_connected))
        keys.prepend(m_connected);
    // Clearing and refilling the box would emit currentIndexChanged and read the store for a
    // half-built list. With the signals held back, the one call to showSnapshots at the end does
    // the work.
    const QSignalBlocker blocker(m_serials);
    m_serials->clear();
    for (const QString &key : keys)
        m_serials->addItem(serialCaption(key, key == m_connected), key);
    const int index = m_serials->findData(wanted);
    // In an empty box index 0 does not exist, so nothing becomes current and shownSerial returns
    // an empty string, which showSnapshots takes as no recorder.
    m_serials->setCurrentIndex(index >= 0 ? index : 0);
    showSnapshots();
}

QString HistoryWindow::shownSerial() const
{
    return m_serials->currentData().toString();
}

void HistoryWindow::showSnapshots()
{
    const QString serial = shownSerial();
    m_list->clear();
    m_shared->setVisible(!serial.isEmpty() && config::SnapshotStore::isShared(serial));
    m_shared->setText(
        serial == QLatin1String("0")
            ? ProgramText::tr("Kestrologi, którym nie ustawiono numeru seryjnego (0), mają "
                              "jedną wspólną historię: kopie poniżej mogą pochodzić z "
                              "różnych Kestrologów.")
            : ProgramText::tr("Kestrologi, które nie podają numeru seryjnego, mają jedną "
                              "wspólną historię: kopie poniżej mogą pochodzić z różnych "
                              "Kestrologów."));

    QStringList unreadable;
    // Without a serial number the store is not asked, and the empty history leads to the
    // placeholder row below.
    const QVector<config::Snapshot> history =
        serial.isEmpty() ? QVector<config::Snapshot>() : m_store.list(serial, &unreadable);
    if (history.isEmpty()) {
        auto *none = new QTreeWidgetItem(m_list, {ProgramText::tr("Brak kopii ustawień.")});
        none->setFirstColumnSpanned(true);
        // Enabled but not selectable, so selectedPath stays empty and the load button stays off.
        none->setFlags(Qt::ItemIsEnabled);
    }
    for (int i = 0; i < history.size(); ++i) {
        const config::Snapshot &snapshot = history.at(i);
        auto *item = new QTreeWidgetItem(
            m_list, {config::shownTime(snapshot), config::describeReason(snapshot)});
        // Kept in column 0, where selectedPath reads it whichever column was clicked.
        item->setData(0, kPathRole, snapshot.path);
        QFont bold = item->font(1);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setFont(1, bold);
        item->setToolTip(0, QDir::toNativeSeparators(snapshot.path));
        QStringList lines;
        for (const config::Change &change : config::changesFromPrevious(history, i))
            lines << config::describe(change);
        // The list runs from newest to oldest, so the snapshot before number i is at i + 1. With
        // three snapshots, i = 2 is the oldest: 2 + 1 equals the size, and it is marked as the
        // first copy instead of as unchanged.
        if (i + 1 == history.size())
            lines << ProgramText::tr("pierwsza kopia");
        else if (lines.isEmpty())
            lines << ProgramText::tr("bez zmian");
        for (const QString &line : lines) {
            auto *change = new QTreeWidgetItem(item, {QString(), line});
            // Change rows cannot be selected either, which leaves the snapshot rows, the ones that
            // carry a path.
            change->setFlags(Qt::ItemIsEnabled);
        }
        item->setExpanded(true);
    }
    m_skipped->setVisible(!unreadable.isEmpty());
    m_skipped->setText(ProgramText::tr("Pominięto pliki, które nie są kopiami ustawień: %1")
                           .arg(unreadable.join(QStringLiteral("; "))));
    // Selects the newest snapshot, so the load button has something to act on at once.
    if (!history.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    fitListToContents();
    m_folder->setEnabled(!serial.isEmpty());
    // Called directly as well as by signal, because an empty history selects no row.
    updateButtons();
}

void HistoryWindow::fitListToContents()
{
    // The frame on both sides, the scroll bar and the columns: a frame of 1, a bar of 16 and
    // columns of 140 and 400 make 2 + 16 + 540 = 558.
    int width = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
    const QAbstractItemView *view = m_list; // where sizeHintForColumn() is public
    for (int column = 0; column < m_list->columnCount(); ++column)
        width += view->sizeHintForColumn(column);
    // Nine tenths of the screen, multiplied before dividing so that whole numbers do not round to
    // zero. On a screen 1000 wide the limit is 900: contents of 950 get a minimum width of 900 and
    // scroll sideways. Without a screen there is no limit.
    const int room = screen() ? screen()->availableGeometry().width() * 9 / 10 : width;
    m_list->setMinimumWidth(qMin(width, room));
    // The last column fills what is left while every change fits; where it cannot, the list
    // scrolls rather than cut one short.
    m_list->header()->setStretchLastSection(width <= room);
}

QString HistoryWindow::selectedPath() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(0, kPathRole).toString();
}

void HistoryWindow::updateButtons()
{
    m_load->setEnabled(m_canLoad && !selectedPath().isEmpty());
}
