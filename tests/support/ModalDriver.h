// Answers the modal dialogs that a command opens, for the Qt tests that drive the program as a
// user does: each expected dialog class with its answer, in order. Header only; user-interface
// thread.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Answers the modal dialogs of one command in the order they are expected. A dialog that comes
// up unexpected, or out of turn, is rejected and noted, so a test never hangs on it.
class TModalDriver : public QObject {
public:
    using TAnswer = std::function<void(QWidget* dialog)>;

    TModalDriver()
    {
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, &TModalDriver::Tick);
        timer.start();
    }

    void Expect(const char* className, TAnswer answer) { expected.push_back({className, std::move(answer)}); }
    bool AllAnswered() const { return expected.empty(); }
    QStringList Unexpected;

private:
    struct TExpected {
        const char* ClassName;
        TAnswer Answer;
    };

    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == answering) return;
        if (expected.empty() || !modal->inherits(expected.front().ClassName)) {
            Unexpected << QString("%1 \"%2\" (waiting for %3)")
                              .arg(modal->metaObject()->className(), modal->windowTitle(),
                                   expected.empty() ? QString("nothing") : QString(expected.front().ClassName));
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        TExpected next = std::move(expected.front());
        expected.pop_front();
        answering = modal;
        next.Answer(modal);
        answering = nullptr;
    }

    QTimer timer;
    std::deque<TExpected> expected;
    QWidget* answering = nullptr;
};
