// SPDX-License-Identifier: GPL-3.0-or-later
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

// Finds modal windows by asking for the active one from a timer, which keeps firing inside a box's
// own event loop and so reaches a box that the code under test is blocked on. A message box passes
// through two stages: one poll notes it in m_current, and a later one, once the hold time is over,
// hands it to answer(), which records it before closing it. Other modal windows are dealt with at
// the first poll that meets them.
ModalAnswerer::ModalAnswerer(int pollMs)
{
    // Show events give each box the moment it appeared, which a poll only finds later.
    qApp->installEventFilter(this);
    m_timer.setInterval(pollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer()
{
    qApp->removeEventFilter(this);
}

bool ModalAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched)) {
        m_lastShown = watched;
        m_lastShownAt = std::chrono::steady_clock::now();
    }
    // False passes the event on, so the box is shown as usual.
    return false;
}

bool ModalAnswerer::waitForBoxes(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The wait runs the event loop, without which the poll timer would not fire and no box would
    // be answered. Boxes recorded since the last clear() count too.
    while (m_boxes.size() < count && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return m_boxes.size() >= count;
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (modal && !box) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        if (files && !m_files.isEmpty()) {
            m_timer.stop(); // accepting returns into the code under test
            files->selectFile(m_files.takeFirst());
            static_cast<QDialog *>(files)->accept();
            m_timer.start();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (!box || !box->isVisible())
        return;
    // m_current turns null when its box is destroyed, so a later box at the same address still
    // counts as new.
    if (box != m_current) {
        m_current = box;
        m_openedAt = QDateTime::currentMSecsSinceEpoch();
        if (m_whileOpen)
            m_whileOpen(box);
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() - m_openedAt < m_holdMs)
        return;
    answer(box);
}

void ModalAnswerer::answer(QMessageBox *box)
{
    Box seen;
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        seen.buttons << button->text();
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    seen.standardButtons = box->standardButtons();
    seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
    seen.hasParent = box->parentWidget() != nullptr;
    seen.shownAt = box == m_lastShown ? m_lastShownAt : std::chrono::steady_clock::now();
    m_boxes.append(seen);
    // Forgetting the box here makes a second showing of the same object count as a new box.
    m_current = nullptr;

    const Answer answer = m_answers.isEmpty() ? Answer{} : m_answers.takeFirst();
    // Stop polling while the answer runs: closing the box returns into the code under test,
    // which may open the next box from inside this call.
    m_timer.stop();
    // The key or click may destroy the box, which turns the guard null.
    QPointer<QMessageBox> guard(box);
    // A key wins over a button, and a button that the box does not have falls through to Ok.
    if (answer.key) {
        QTest::keyClick(box, Qt::Key(answer.key));
    } else if (answer.button != QMessageBox::NoButton && box->button(answer.button)) {
        box->button(answer.button)->click();
    } else if (box->button(QMessageBox::Ok)) {
        box->button(QMessageBox::Ok)->click();
    } else {
        QTest::keyClick(box, Qt::Key_Escape);
        // Escape does nothing in a box without an escape button; such a box is rejected.
        if (guard && guard->isVisible())
            guard->reject();
    }
    m_timer.start();
}

QVector<ModalAnswerer::Box> answerBoxes(const std::function<void()> &action)
{
    ModalAnswerer answerer;
    action();
    return answerer.boxes();
}
