#pragma once
// Acts on the next dialog that opens modally above `below` (null: any),
// once: for dialogs that run their own event loop. Make the watch before the
// action that opens the dialog; a dialog that opens without one waits.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

class DialogWatch : public QObject {
public:
    DialogWatch(std::function<void(QDialog&)> act, QWidget* below) : act_(std::move(act)), below_(below)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == below_ || !dialog->isVisible())
                return;
            timer_.stop();
            act_(*dialog);
        });
        timer_.start(5);
    }
    bool Done() const { return !timer_.isActive(); }

private:
    std::function<void(QDialog&)> act_;
    QWidget* below_;
    QTimer timer_;
};
