// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's configuration history beside the main window, reaching it only through its
// narrow side (tervalink.h):
//  - "Plik" gains "Zapisz ustawienia do pliku…", "Wczytaj ustawienia z pliku…" and "Historia
//    ustawień…", before "Zakończ", which stays last;
//  - a snapshot is kept whenever a connection has shown both pages, right before the first
//    write of every save (if it cannot be kept, the save asks first), and after every save with
//    the values read back (config/snapshotstore.h);
//  - a notice at the right end of the status bar says how many values differ from the
//    recorder's newest snapshot when it connects, and opens the history on a click.
// A file, and a snapshot from the history, are loaded the same way: the whole file is checked
// first, then its values go into the fields as edits, and nothing is sent before "Zapisz".
#pragma once

#include "historywindow.h"
#include "snapshotstore.h"

#include <QObject>
#include <QPointer>

class QAction;
class QToolButton;
class Tervalink;

class RecorderHistory : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the window, as a child of it.
    explicit RecorderHistory(Tervalink &window,
                             const QString &storeRoot = config::SnapshotStore::defaultRoot());

    QAction *saveFileAction() const { return m_saveFile; }
    QAction *loadFileAction() const { return m_loadFile; }
    QAction *historyAction() const { return m_history; }
    QToolButton *notice() const { return m_notice; }
    // The history window, once it has been opened.
    HistoryWindow *historyWindow() const { return m_historyWindow; }

    // Writes what the fields show into a file; false after a box that says why.
    bool saveFieldsTo(const QString &path);
    // Checks the file whole, asks when it comes from another recorder, then loads its values
    // into the fields; false when nothing changed.
    bool loadFile(const QString &path);

public slots:
    void saveToFile();
    void loadFromFile();
    void showHistory();

private:
    void onValuesShown();
    void onValuesReadBack();
    void onLinkDown();
    bool beforeWrites();
    config::Snapshot snapshotNow(config::Reason reason) const;
    void showNotice(int differing, const QString &problem);
    void updateActions();

    Tervalink &m_window;
    config::SnapshotStore m_store;
    QAction *m_saveFile;
    QAction *m_loadFile;
    QAction *m_history;
    QToolButton *m_notice;
    QPointer<HistoryWindow> m_historyWindow;
    QString m_lastFolder; // where the last file was saved or loaded
};
