#include "formtestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

PrivateRuntime::PrivateRuntime()
{
    const QByteArray path = QFile::encodeName(m_dir.path());
    ::chmod(path.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", path);
}

std::unique_ptr<Tervalink> newWindow()
{
    return std::make_unique<Tervalink>();
}

bool waitForScanEnd(Tervalink &window, int timeoutMs)
{
    // The scan's last step gives the rescan button a black caption; nothing else does.
    QPushButton *rescan = window.form()->rescan;
    return QTest::qWaitFor(
        [rescan] { return rescan->styleSheet() == QLatin1String("color: black"); }, timeoutMs);
}

std::unique_ptr<Tervalink> newWindowAfterScan()
{
    std::unique_ptr<Tervalink> window = newWindow();
    if (!waitForScanEnd(*window))
        return nullptr;
    return window;
}

void typeInto(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(field, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QVector<SeenBox> answerBoxes(const std::function<void()> &action)
{
    QVector<SeenBox> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        SeenBox record;
        record.text = box->text();
        record.icon = box->icon();
        record.buttons = box->standardButtons();
        record.applicationModal = box->windowModality() == Qt::ApplicationModal;
        record.hasParent = box->parentWidget() != nullptr;
        seen.append(record);
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else if (QAbstractButton *escape = box->escapeButton())
            escape->click();
        else
            box->reject();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
