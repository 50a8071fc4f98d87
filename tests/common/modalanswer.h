#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// What a modal helper saw and did. Keep the pointer and check it after the code under test
// returned: answered, or an error saying why not.
struct ModalAnswer {
    bool answered = false;
    int seen = 0;        // dialogs of its kind the helper met
    QString title;       // window title of the box or dialog
    QString text;        // message box: its text; file dialog: the folder it opened in
    QString proposal;    // file dialog: the file it would return if accepted as it opened
    QStringList filters; // file dialog: its name filters
    QString chosen;      // file dialog answered by typing: the file it returned
    QString error;       // empty unless the helper gave up or had to cancel

    // Lets events run until the helper has finished (answered or given up).
    bool wait(int timeoutMs = 10000) const
    {
        return QTest::qWaitFor([this] { return answered || !error.isEmpty(); }, timeoutMs);
    }

    // Ends the watch of a helper that answers every dialog; dropping the pointer ends it too.
    void stop()
    {
        if (watch) {
            watch->stop();
            watch->deleteLater();
        }
    }

    QPointer<QTimer> watch;
};

namespace modal_detail
{

// Polls QApplication::activeModalWidget() for a widget of type W and hands it to act: once, or,
// with `every`, each one that shows until the watch is stopped or the answer dropped.
template <typename W>
std::shared_ptr<ModalAnswer> answerNext(std::function<void(W*, ModalAnswer&)> act, int timeoutMs,
                                        bool every = false)
{
    auto result = std::make_shared<ModalAnswer>();
    auto* timer = new QTimer(qApp);
    result->watch = timer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A one-shot helper keeps its answer alive until it is done; a watch lives as long as the
    // test holds the answer.
    std::weak_ptr<ModalAnswer> weak = result;
    std::shared_ptr<ModalAnswer> keep = every ? nullptr : result;
    auto last = std::make_shared<QPointer<W>>();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const std::shared_ptr<ModalAnswer> r = weak.lock();
        if (!r) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w && w->isVisible() && w != *last) {
            *last = w;
            if (!every) {
                // Stop first: act() may run a nested event loop (the dialog closing, another box).
                timer->stop();
                timer->deleteLater();
            }
            ++r->seen;
            r->title = w->windowTitle();
            act(w, *r);
        } else if (!every && clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            r->error = QStringLiteral("no modal %1 appeared")
                           .arg(QLatin1String(W::staticMetaObject.className()));
        }
        Q_UNUSED(keep);
    });
    timer->start();
    return result;
}

inline void answerMessageBox(QMessageBox* box, QMessageBox::StandardButton button, ModalAnswer& r)
{
    r.text = box->text();
    if (QAbstractButton* b = box->button(button)) {
        r.answered = true;
        b->click();
    } else {
        r.error = QStringLiteral("the message box has no such button");
        box->reject();
    }
}

inline void answerFileDialog(QFileDialog* dialog, const QString& path, ModalAnswer& r)
{
    r.text = dialog->directory().absolutePath();
    r.proposal = dialog->selectedFiles().value(0);
    r.filters = dialog->nameFilters();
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
    if (QFileInfo(info.absolutePath()).isDir())
        dialog->setDirectory(info.absolutePath());
    dialog->selectFile(path);
    // selectFile() leaves the name field alone while it has the focus; type the whole path
    // there, which also reaches a folder the dialog cannot show (one below a plain file).
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(info.absoluteFilePath());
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
}

} // namespace modal_detail

// Answers the next modal QMessageBox by clicking `button`. Call it before the code that shows
// the box; the box is answered from inside its own event loop.
inline std::shared_ptr<ModalAnswer> answerNextMessageBox(QMessageBox::StandardButton button,
                                                         int timeoutMs = 30000)
{
    return modal_detail::answerNext<QMessageBox>(
        [button](QMessageBox* box, ModalAnswer& r) {
            modal_detail::answerMessageBox(box, button, r);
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
            modal_detail::answerFileDialog(dialog, path, r);
        },
        timeoutMs);
}

// Answers the next modal QFileDialog as an operator types a name: `typed` goes into the name
// field of the dialog opened in `folder`, and the dialog is accepted with whatever file it then
// returns (`chosen`), for example with the extension of its filter added. Saving over an
// existing file is taken as confirmed.
inline std::shared_ptr<ModalAnswer>
answerNextFileDialogTyping(const QString& folder, const QString& typed, int timeoutMs = 30000)
{
    return modal_detail::answerNext<QFileDialog>(
        [folder, typed](QFileDialog* dialog, ModalAnswer& r) {
            r.text = dialog->directory().absolutePath();
            r.proposal = dialog->selectedFiles().value(0);
            r.filters = dialog->nameFilters();
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->setDirectory(folder);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                r.error = QStringLiteral("the dialog has no name field");
                dialog->reject();
                return;
            }
            name->setText(typed);
            r.chosen = dialog->selectedFiles().value(0);
            static_cast<QDialog*>(dialog)->accept();
            r.answered = !dialog->isVisible();
            if (!r.answered) {
                r.error = QStringLiteral("the dialog did not take %1").arg(typed);
                dialog->reject();
            }
        },
        timeoutMs);
}

// Watches: answer every message box, or every file dialog, the way the helpers above answer
// one, until stop() or until the answer is dropped. `seen` counts them (0 when none showed);
// the other fields tell of the last one.
inline std::shared_ptr<ModalAnswer> answerMessageBoxes(QMessageBox::StandardButton button)
{
    return modal_detail::answerNext<QMessageBox>(
        [button](QMessageBox* box, ModalAnswer& r) {
            modal_detail::answerMessageBox(box, button, r);
        },
        0, true);
}

inline std::shared_ptr<ModalAnswer> answerFileDialogs(const QString& path)
{
    return modal_detail::answerNext<QFileDialog>(
        [path](QFileDialog* dialog, ModalAnswer& r) {
            modal_detail::answerFileDialog(dialog, path, r);
        },
        0, true);
}
