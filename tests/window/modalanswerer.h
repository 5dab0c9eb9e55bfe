// Answers the modal message boxes that the window opens, as a user at the keyboard would, and
// records what each box said. Every box is answered within a bounded time; a box that the
// test did not expect is still closed (with its default or escape button) so that no test
// hangs, and shows up in boxes().
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;       // captions, in the box's order
        QString defaultButton;     // caption of the default button
    };

    // How to answer a box: a standard button to click, or a key to press.
    struct Answer
    {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        int key = 0; // Qt::Key_Enter, Qt::Key_Escape, ...
    };

    ModalAnswerer();

    // Answers the next boxes in order; once the queue is empty, boxes get Ok, or Escape.
    void enqueue(Answer answer) { m_answers.append(answer); }
    void enqueueButton(QMessageBox::StandardButton button) { enqueue({button, 0}); }
    void enqueueKey(int key) { enqueue({QMessageBox::NoButton, key}); }

    // Called while a box is open, before it is answered (e.g. to make the recorder send).
    void setWhileOpen(std::function<void(QMessageBox *)> action) { m_whileOpen = std::move(action); }

    // Keeps each box open for at least this long before answering it.
    void setHoldMs(int ms) { m_holdMs = ms; }

    const QVector<Box> &boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

    // Waits until `count` boxes have been answered, at most timeoutMs.
    bool waitForBoxes(int count, int timeoutMs = 10000);

private:
    void poll();

    QTimer m_timer;
    QVector<Answer> m_answers;
    QVector<Box> m_boxes;
    std::function<void(QMessageBox *)> m_whileOpen;
    QMessageBox *m_current = nullptr;
    qint64 m_openedAt = 0;
    int m_holdMs = 0;
};
