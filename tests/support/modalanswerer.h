// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal message boxes that the window opens, as a user at the keyboard would, and
// records what each box said. Every box is answered within a bounded time; a box that the
// test did not expect is still closed (OK, else Escape, else rejected) so that no test hangs,
// and shows up in boxes(); a file dialog chooses the next file queued for it; any other modal
// window, and a file dialog without a file queued, is closed unrecorded. The tests, the save
// benchmark, the receive fuzz target and the screenshot tool all answer their boxes with it.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <chrono>
#include <functional>

class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;   // captions, in the box's order
        QString defaultButton; // caption of the default button
        QMessageBox::StandardButtons standardButtons;
        bool applicationModal = false;
        bool hasParent = false;
        std::chrono::steady_clock::time_point shownAt; // when the box was shown
    };

    // How to answer a box: a standard button to click, or a key to press.
    struct Answer
    {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        int key = 0; // Qt::Key_Enter, Qt::Key_Escape, ...
    };

    // Starts looking for boxes every pollMs milliseconds (0: at every pass of the event loop).
    explicit ModalAnswerer(int pollMs = 10);
    ~ModalAnswerer() override;

    // Answers the next boxes in order; once the queue is empty, boxes get Ok, or Escape.
    void enqueue(Answer answer) { m_answers.append(answer); }
    void enqueueButton(QMessageBox::StandardButton button) { enqueue({button, 0}); }
    void enqueueKey(int key) { enqueue({QMessageBox::NoButton, key}); }
    // The next file dialogs choose these files, in order.
    void enqueueFile(const QString &path) { m_files.append(path); }

    // Called once for each box, when it is found open; the box is answered at a later look, so
    // that what the action set going (the recorder sending, say) meets the open box.
    void setWhileOpen(std::function<void(QMessageBox *)> action)
    {
        m_whileOpen = std::move(action);
    }

    // Keeps each box open for at least this long before answering it.
    void setHoldMs(int ms) { m_holdMs = ms; }

    const QVector<Box> &boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

    // Waits until `count` boxes have been answered, at most timeoutMs.
    bool waitForBoxes(int count, int timeoutMs = 10000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    void answer(QMessageBox *box);

    QTimer m_timer;
    QVector<Answer> m_answers;
    QStringList m_files;
    QVector<Box> m_boxes;
    std::function<void(QMessageBox *)> m_whileOpen;
    QPointer<QMessageBox> m_current; // found open, not answered yet
    qint64 m_openedAt = 0;
    int m_holdMs = 0;
    QObject *m_lastShown = nullptr; // the box of the last Show event, and when it came
    std::chrono::steady_clock::time_point m_lastShownAt;
};

// Runs `action` and answers every box it opens, in the box's own event loop, as a fresh
// ModalAnswerer does; returns what the boxes showed, in order.
QVector<ModalAnswerer::Box> answerBoxes(const std::function<void()> &action);
