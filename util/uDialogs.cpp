#include "util/uDialogs.h"

#include <cstdio>

namespace dialogs {
namespace {

// Used where no window system is installed (tools, core tests without a recorder).
class StderrDialogs final : public IDialogs {
public:
    void message(MsgKind, const QString& text, const QString&) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    int question(const QString& text, const QString&) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return mrNo;
    }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
};

StderrDialogs fallback;
IDialogs* installed = nullptr;

} // namespace

IDialogs& current() {
    return installed ? *installed : fallback;
}

IDialogs* install(IDialogs* d) {
    IDialogs* previous = installed;
    installed = d;
    return previous;
}

} // namespace dialogs
