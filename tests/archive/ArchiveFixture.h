#pragma once
// Test helpers for archive fixtures: a byte builder (one call per field, so each test can
// say what every byte means), a temporary program folder, and a private settings store.

#include "archive/gPackArchive.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"
#include "util/uSettings.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>

class Bytes {
public:
    Bytes& raw(QByteArrayView b) {
        data.append(b.data(), b.size());
        return *this;
    }
    Bytes& u8(uint8_t v) {
        data.append(char(v));
        return *this;
    }
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.append(char(v >> (8 * i)));
        return *this;
    }
    Bytes& u64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            data.append(char(v >> (8 * i)));
        return *this;
    }
    int size() const { return int(data.size()); }
    operator QByteArray() const { return data; }
    QByteArray data;
};

// A fresh program folder with its own settings file; unmounts on both ends.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TSettings::SetStoreOverride(dir.filePath(QStringLiteral("settings.ini")));
        SetAppDirOverride(winFolder());
        CloseArchive();
    }
    void TearDown() override {
        CloseArchive();
        SetAppDirOverride(QString());
        TSettings::SetStoreOverride(QString());
    }
    // The temporary folder in Windows form, with a trailing backslash.
    QString winFolder() const {
        QString w = hostfs::fromNative(dir.path());
        if (!w.endsWith(QLatin1Char('\\')))
            w += QLatin1Char('\\');
        return w;
    }
    // Writes `bytes` to `name` in the folder and returns its Windows-form path.
    QString put(const QByteArray& bytes, const QString& name = QStringLiteral("interface.dat")) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        return winFolder() + name;
    }
    QString nativePath(const QString& name = QStringLiteral("interface.dat")) const {
        return dir.filePath(name);
    }
    QTemporaryDir dir;
};
