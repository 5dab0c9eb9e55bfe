// SPDX-License-Identifier: GPL-3.0-or-later
// The history window ("Historia ustawień…"): the snapshots of one recorder, newest first, each
// with when and why it was taken and what changed from the one before it.
#pragma once

#include "snapshotstore.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// Lists the snapshots of the serial number chosen at the top: the connected recorder's when one
// is connected, else any that has a history. It only reads the store; loading a snapshot into
// the fields is asked of whoever opened it.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    HistoryWindow(const config::SnapshotStore &store, QWidget *parent = nullptr);

    // The recorder connected now (its serial number; empty: none) and whether values may be
    // loaded into the fields; shows that recorder's history.
    void setConnected(const QString &serial, bool canLoad);
    // Reads the store again, keeping the serial number shown.
    void refresh();

    // For the tests that drive the window as a user would.
    QComboBox *serialChoice() const { return m_serials; }
    QTreeWidget *snapshotList() const { return m_list; }
    QPushButton *loadButton() const { return m_load; }
    QPushButton *folderButton() const { return m_folder; }
    QLabel *sharedNote() const { return m_shared; }

signals:
    // "Wczytaj do pól" was pressed on the snapshot in this file.
    void loadRequested(const QString &path);

private:
    void fillSerials(const QString &wanted);
    void showSnapshots();
    void updateButtons();
    void fitListToContents();
    QString shownSerial() const;
    QString selectedPath() const;

    config::SnapshotStore m_store;
    QString m_connected;
    bool m_canLoad = false;
    QComboBox *m_serials;
    QLabel *m_shared;
    QLabel *m_skipped;
    QTreeWidget *m_list;
    QPushButton *m_load;
    QPushButton *m_folder;
};
