#pragma once
// Fixtures for the HTML view tests: a temporary program folder holding loose files and an
// archive written by a tiny writer, and bounded waits on the event loop.

#include "archive/gPackArchive.h"
#include "support/Wait.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// Writes an archive: "BMA", 4 reserved bytes, u64 directory offset (15 header bytes), the entries'
// bytes, then per entry u8 name length, the lower-cased Windows-1251 name, u32 size, u32 offset and
// a flags byte (0: stored as is).
class ArchiveWriter {
public:
    void add(const QString& name, const QByteArray& bytes) { entries.push_back({name, bytes}); }
    QByteArray bytes() const {
        QByteArray out("BMA");
        out.append(4, '\0');
        QByteArray data, dir;
        std::vector<uint32_t> offsets;
        for (const auto& e : entries) {
            offsets.push_back(uint32_t(15 + data.size()));
            data += e.second;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const QByteArray n = cp1251::lower(cp1251::encode(entries[i].first));
            dir.append(char(n.size())).append(n);
            put32(dir, uint32_t(entries[i].second.size()));
            put32(dir, offsets[i]);
            dir.append('\0');
        }
        const uint64_t dirOffset = 15 + uint64_t(data.size());
        for (int i = 0; i < 8; ++i)
            out.append(char(dirOffset >> (8 * i)));
        return out + data + dir;
    }

private:
    static void put32(QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char(v >> (8 * i)));
    }
    std::vector<std::pair<QString, QByteArray>> entries;
};

class CourseFolder {
public:
    CourseFolder() {
        EXPECT_TRUE(dir.isValid());
        SetAppDirOverride(win());
        CloseArchive();
        // Closing keeps the archive folder of an earlier test; a mount that finds nothing
        // points it at this program folder.
        MountArchive(win() + QStringLiteral("none.dat"));
    }
    ~CourseFolder() {
        CloseArchive();
        SetAppDirOverride(QString());
    }
    // The folder in Windows form with a trailing backslash.
    QString win() const {
        QString w = hostfs::fromNative(dir.path());
        return w.endsWith(u'\\') ? w : w + u'\\';
    }
    // The folder as messages name it (native, with a trailing "/").
    QString native() const { return dir.path() + u'/'; }
    // A loose file (name relative, "\" between folders); returns its Windows-form path.
    QString disk(const QString& name, const QByteArray& bytes) {
        const QString native = dir.filePath(QString(name).replace(u'\\', u'/'));
        QDir().mkpath(QFileInfo(native).path());
        QFile f(native);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return win() + name;
    }
    void pack(const QString& name, const QByteArray& bytes) { archive.add(name, bytes); }
    void mount() {
        disk(QStringLiteral("interface.dat"), archive.bytes());
        EXPECT_TRUE(MountArchive(win() + QStringLiteral("interface.dat")));
    }
    QTemporaryDir dir;
    ArchiveWriter archive;
};

// UTF-8 text as Windows-1251 bytes.
inline QByteArray cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

// A small picture of the given size and colour in the given format ("PNG", "JPEG", "GIF").
QByteArray PictureBytes(int w, int h, const char* format, Qt::GlobalColor color = Qt::red);

class THtmlViewer;
// Runs `js` in the view's helper world and waits for its answer.
QVariant RunPageScript(THtmlViewer* viewer, const QString& js);
// Clicks, as a user would, the middle of the element `elementJs` (a script expression)
// names, scrolled into view when it is not, and returns once the page has received the
// press (or the click has already replaced the document). A page drops input until it
// has shown frames (and draws a scroll at its next frame), so the click waits for two
// frames first; a press the page never received was dropped and is sent again, one it
// received never is, so a slow reaction is never taken for a lost click. Fails the test
// when there is no such element.
void ClickInPage(THtmlViewer* viewer, const QString& elementJs);
