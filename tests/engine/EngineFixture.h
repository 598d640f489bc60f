#pragma once
// A window built from a description file written into a temporary folder, with every
// message box recorded and every command handed on collected.

#include "controls/skForm.h"
#include "engine/skUseStract.h"
#include "support/DialogRecorder.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class EngineFixture : public ::testing::Test {
protected:
    // Writes a description (UTF-8 with a byte-order mark) and returns its Windows-form path.
    QString Write(const QString& name, const QString& text) {
        const QString native = Dir.path() + "/" + name;
        QFile f(native);
        f.open(QIODevice::WriteOnly);
        f.write("\xEF\xBB\xBF");
        f.write(text.toUtf8());
        f.close();
        return hostfs::fromNative(native);
    }
    // Builds `text` into a shown 400 x 300 window; the owner collects what it is handed.
    TSkStract& Build(const QString& text, bool bindOwner = true) {
        Path = Write("struct_test.txt", text);
        Form = std::make_unique<TSkForm>();
        Form->resize(400, 300);
        Form->show();
        QApplication::processEvents();
        Engine = std::make_unique<TSkStract>(Form.get(), Path);
        Engine->Build();
        if (bindOwner)
            Engine->OnAction = [this](const RHelpAction& a) { Handed << a.Command; };
        QApplication::processEvents();
        return *Engine;
    }
    template <class T> T* Find(const QString& name) {
        return qobject_cast<T*>(Engine->Registry().FindControl(name));
    }
    // The text a report of the engine shows.
    QString Report(const QString& message) const { return Path + "\r\n" + message; }
    // The same made while the build stood at `line` of the description.
    QString Report(int line, const QString& message) const {
        return QStringLiteral("%1:%2: %3").arg(Path).arg(line).arg(message);
    }

    QTemporaryDir Dir;
    DialogRecorder Dialogs;
    QString Path;
    QStringList Handed;
    std::unique_ptr<TSkForm> Form; // declared before the engine: destroyed after it
    std::unique_ptr<TSkStract> Engine;
};
