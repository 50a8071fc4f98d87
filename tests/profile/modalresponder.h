#pragma once

#include <QApplication>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTimer>

// Answers the file dialogs and message boxes a command opens, as an operator would. File
// dialogs take the queued answers in order (a path to choose, or an empty text to cancel);
// message boxes are confirmed with Yes or OK. What each one showed is recorded.
class ModalResponder : public QObject
{
public:
    struct FileDialogSeen {
        QString caption;
        QString directory;
        QString proposal; // the file the dialog would return if accepted unchanged
        QStringList filters;
    };
    struct MessageSeen {
        QString title;
        QString text;
    };

    ModalResponder()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &ModalResponder::poll);
        m_timer.start();
    }

    void chooseFile(const QString& path) { m_answers.enqueue(path); }
    void cancelFileDialog() { m_answers.enqueue(QString()); }

    QList<FileDialogSeen> fileDialogs;
    QList<MessageSeen> messages;

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageSeen& m : messages)
            texts << m.text;
        return texts;
    }
    void clear()
    {
        fileDialogs.clear();
        messages.clear();
        m_answers.clear();
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_done.contains(modal))
            return;
        m_done << modal;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            answer(dialog);
        else if (auto* box = qobject_cast<QMessageBox*>(modal))
            answer(box);
    }

    void answer(QFileDialog* dialog)
    {
        fileDialogs << FileDialogSeen{dialog->windowTitle(), dialog->directory().absolutePath(),
                                      dialog->selectedFiles().value(0), dialog->nameFilters()};
        const QString path = m_answers.isEmpty() ? QString() : m_answers.dequeue();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // selectFile() leaves the name field alone while it has the focus: type the path instead.
        dialog->selectFile(path);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        if (dialog->selectedFiles() != QStringList{path})
            qWarning() << "file dialog would return" << dialog->selectedFiles() << "not" << path;
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept() checks the choice
        if (dialog->isVisible()) {
            qWarning() << "file dialog refused" << path;
            dialog->reject();
        }
    }

    void answer(QMessageBox* box)
    {
        messages << MessageSeen{box->windowTitle(), box->text()};
        QAbstractButton* button = box->button(QMessageBox::Yes);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            button->click();
        else
            box->reject();
    }

    QTimer m_timer;
    QQueue<QString> m_answers;
    QList<QPointer<QWidget>> m_done;
};
