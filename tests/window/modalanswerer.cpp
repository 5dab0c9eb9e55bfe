/*
 * Polls every 10 ms for an active modal message box, records its contents, then closes it with a
 * key or a click. This needs a running event loop, such as the one a box runs while its caller is
 * blocked. Each recorded box uses up one queued answer, and waitForBoxes() watches the record that
 * poll() fills.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>

ModalAnswerer::ModalAnswerer()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

bool ModalAnswerer::waitForBoxes(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_boxes.size() < count && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return m_boxes.size() >= count;
}

void ModalAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The first poll to see a box starts its hold: with 2000 ms set, later polls return early
    // until that time has passed.
    if (box != m_current) {
        m_current = box;
        m_openedAt = QDateTime::currentMSecsSinceEpoch();
        if (m_whileOpen)
            m_whileOpen(box);
    }
    if (QDateTime::currentMSecsSinceEpoch() - m_openedAt < m_holdMs)
        return;

    Box seen;
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        seen.buttons << button->text();
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    m_boxes.append(seen);
    // Forgotten before the answer, so a later box at the same address still counts as new.
    m_current = nullptr;

    const Answer answer = m_answers.isEmpty() ? Answer{} : m_answers.takeFirst();
    // Stop polling while the answer runs: closing the box returns into the code under test,
    // which may open the next box from inside this call.
    m_timer.stop();
    QPointer<QMessageBox> guard(box);
    // A key wins over a button; a button the box lacks falls through to Ok, then Escape.
    if (answer.key) {
        QTest::keyClick(box, Qt::Key(answer.key));
    } else if (answer.button != QMessageBox::NoButton && box->button(answer.button)) {
        box->button(answer.button)->click();
    } else if (box->button(QMessageBox::Ok)) {
        box->button(QMessageBox::Ok)->click();
    } else {
        QTest::keyClick(box, Qt::Key_Escape);
    }
    m_timer.start();
}
