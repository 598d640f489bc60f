// coursepack: creates, lists, extracts and verifies course archives (interface.dat).

#include "tools/uCoursePack.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    const int rc = RunCoursePack(args, out, err);
    out.flush();
    err.flush();
    return rc;
}
