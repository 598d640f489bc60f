/*
 * Messages and questions go into one list in call order, and file and window calls log the filter
 * or name they were given. Answers come off the front of queues that the test fills beforehand; an
 * empty queue gives mrNo, an empty file name or mrNone, so an unscripted dialog doesn't block.
 * Recorders must be destroyed in the reverse order of their creation, because each puts back the
 * dialogs it replaced.
 */
#pragma once
// Test stand-in for the dialog seam: keeps every text shown and answers from a script.
// Installs itself for its lifetime.

#include "util/uDialogs.h"

#include <QStringList>
#include <deque>

class DialogRecorder final : public dialogs::IDialogs {
public:
    struct Shown {
        dialogs::MsgKind Kind;
        QString Text;
    };

    DialogRecorder() { previous = dialogs::install(this); }
    ~DialogRecorder() override { dialogs::install(previous); }

    void message(dialogs::MsgKind kind, const QString& text, const QString&) override {
        messages.push_back({kind, text});
    }
    int question(const QString& text, const QString&) override {
        messages.push_back({dialogs::MsgKind::Plain, text});
        return pop(answers, int(dialogs::mrNo));
    }
    QString openFile(const QString& filter, const QString&) override {
        filters << filter;
        return pop(files, QString());
    }
    QString saveFile(const QString& filter, const QString& name, const QString&) override {
        filters << filter;
        return pop(files, QString());
    }
    int modalWindow(const QString& name) override {
        windows << name;
        return pop(windowResults, int(dialogs::mrNone));
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages)
            out << m.Text;
        return out;
    }

    std::vector<Shown> messages;
    QStringList filters;
    QStringList windows;
    std::deque<int> answers;       // for question()
    std::deque<QString> files;     // for openFile()/saveFile()
    std::deque<int> windowResults; // for modalWindow()

private:
    // T is deduced from both arguments, so the default must have exactly the queue's element type;
    // hence the int() casts in the callers.
    template <class T> static T pop(std::deque<T>& q, T def) {
        if (q.empty())
            return def;
        T v = q.front();
        q.pop_front();
        return v;
    }
    dialogs::IDialogs* previous = nullptr;
};
