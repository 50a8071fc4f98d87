#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// What a modal helper saw and did. Keep the pointer and check it after the code under test
// returned: answered, or an error saying why not.
struct ModalAnswer {
    bool answered = false;
    QString title; // window title of the box or dialog
    QString text;  // message box: its text; file dialog: the folder it opened in
    QString error; // empty unless the helper gave up or had to cancel

    // Lets events run until the helper has finished (answered or given up).
    bool wait(int timeoutMs = 10000) const
    {
        return QTest::qWaitFor([this] { return answered || !error.isEmpty(); }, timeoutMs);
    }
};

namespace modal_detail
{

// Polls QApplication::activeModalWidget() for a widget of type W and hands it to act once.
template <typename W>
std::shared_ptr<ModalAnswer> answerNext(std::function<void(W*, ModalAnswer&)> act, int timeoutMs)
{
    auto result = std::make_shared<ModalAnswer>();
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, result, act, timeoutMs] {
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            // Stop first: act() may run a nested event loop (the dialog closing, another box).
            timer->stop();
            timer->deleteLater();
            result->title = w->windowTitle();
            act(w, *result);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            result->error = QStringLiteral("no modal %1 appeared")
                                .arg(QLatin1String(W::staticMetaObject.className()));
        }
    });
    timer->start();
    return result;
}

} // namespace modal_detail

// Answers the next modal QMessageBox by clicking `button`. Call it before the code that shows
// the box; the box is answered from inside its own event loop.
inline std::shared_ptr<ModalAnswer> answerNextMessageBox(QMessageBox::StandardButton button,
                                                         int timeoutMs = 30000)
{
    return modal_detail::answerNext<QMessageBox>(
        [button](QMessageBox* box, ModalAnswer& r) {
            r.text = box->text();
            if (QAbstractButton* b = box->button(button)) {
                r.answered = true;
                b->click();
            } else {
                r.error = QStringLiteral("the message box has no such button");
                box->reject();
            }
        },
        timeoutMs);
}

// Answers the next modal QFileDialog with `path` (absolute), or cancels it when `path` is empty.
// Saving over an existing file is taken as confirmed. An open dialog given a file that does
// not exist is cancelled with an error instead of leaving Qt's warning box open.
inline std::shared_ptr<ModalAnswer> answerNextFileDialog(const QString& path, int timeoutMs = 30000)
{
    return modal_detail::answerNext<QFileDialog>(
        [path](QFileDialog* dialog, ModalAnswer& r) {
            r.text = dialog->directory().absolutePath();
            if (path.isEmpty()) {
                r.answered = true;
                dialog->reject();
                return;
            }
            const bool mustExist = dialog->acceptMode() == QFileDialog::AcceptOpen &&
                                   (dialog->fileMode() == QFileDialog::ExistingFile ||
                                    dialog->fileMode() == QFileDialog::ExistingFiles);
            if (mustExist && !QFileInfo::exists(path)) {
                r.error = QStringLiteral("no such file: %1").arg(path);
                dialog->reject();
                return;
            }
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            const QFileInfo info(path);
            dialog->setDirectory(info.absolutePath());
            dialog->selectFile(path);
            // selectFile() leaves the name field alone while it has the focus; type it there.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(info.fileName());
            const QStringList chosen = dialog->selectedFiles();
            if (chosen.size() != 1 || QFileInfo(chosen.first()) != info) {
                r.error = QStringLiteral("the dialog would return %1, not %2")
                              .arg(chosen.join(QLatin1Char(' ')), path);
                dialog->reject();
                return;
            }
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept is protected
            r.answered = !dialog->isVisible();
            if (!r.answered) {
                r.error = QStringLiteral("the dialog did not take %1").arg(path);
                dialog->reject();
            }
        },
        timeoutMs);
}
