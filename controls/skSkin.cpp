/*
 * Turns skin files into style sheets that Qt can apply. Links and engines both load through
 * LoadSkinSheet, which reads the text, refuses what is unbalanced or fails a trial parse, clamps
 * huge lengths and then points urls at disk copies. TTeThemeLink does this on first use and keeps
 * the result, TTeThemeEngine does it at once and applies the sheet to its window, and TSkSkin
 * keeps links by file name. The trial parse counts in file-level variables and swaps the
 * process-wide message handler, so two loads must not overlap.
 */
#include "controls/skSkin.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "controls/skSkinnedWindow.h"
#include "util/uPlayerTemp.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace {

// Files that skins name, copied out of the virtual file access once per process, in the
// player's own temporary folder; "" when there is none.
QString SkinFileCache() {
    const QString folder = PlayerTempFolder();
    if (folder.isEmpty())
        return {};
    const QString skins = folder + QStringLiteral("/skins");
    return QDir().mkpath(skins) ? skins : QString();
}

QString FolderOf(const QString& path) {
    const qsizetype i =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // The separator stays at the end, so a relative name can be appended directly.
    return i < 0 ? QString() : path.left(i + 1);
}

// Recognises a drive path such as C:\x and a network path with two leading backslashes; slashes
// must have been turned into backslashes before.
bool IsAbsoluteWin(const QString& p) {
    return (p.size() > 1 && p[1] == QLatin1Char(':')) || p.startsWith(QLatin1String("\\\\"));
}

// Braces and comments balanced: the least a text must have to be a style sheet.
bool LooksLikeStyleSheet(const QString& s) {
    int depth = 0;
    bool comment = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (comment) {
            if (c == QLatin1Char('*') && i + 1 < s.size() && s[i + 1] == QLatin1Char('/')) {
                comment = false;
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            comment = true;
            ++i;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            // A closing brace ahead of its opening one fails at once, so "}{" is refused although
            // the totals match.
            if (--depth < 0)
                return false;
        } else if (c == QChar(0)) {
            // A null character has no place in a text, so binary data is refused here.
            return false;
        }
    }
    return depth == 0 && !comment;
}

// Qt drops a whole style sheet it cannot parse (with a warning), which would take the
// default skin with it; a trial on a widget nobody sees tells beforehand.
int ParseFailures = 0;
QtMessageHandler PreviousHandler = nullptr;

// Counts Qt's parse warnings and swallows them; other messages go on to the handler that was
// installed before.
void ProbeHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("Could not parse stylesheet")))
        ++ParseFailures;
    else if (PreviousHandler)
        PreviousHandler(type, context, text);
}

bool QtAcceptsSheet(const QString& sheet) {
    // No widget can exist without a QApplication, so the trial is skipped and the sheet accepted.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    ParseFailures = 0;
    PreviousHandler = qInstallMessageHandler(ProbeHandler);
    {
        // The probe has a block of its own so that it is gone before the previous handler is put
        // back.
        QWidget probe;
        probe.setStyleSheet(sheet);
        // Polishing normally waits for the first show; forcing it applies the sheet while the
        // handler is still counting.
        probe.ensurePolished();
    }
    qInstallMessageHandler(PreviousHandler);
    PreviousHandler = nullptr;
    return ParseFailures == 0;
}

} // namespace

QString SkinCacheFolder() {
    return SkinFileCache();
}

QString SkinFileName(const QString& path) {
    const qsizetype i =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return i < 0 ? path : path.mid(i + 1);
}

QString ResolveSkinUrls(const QString& sheet, const QString& baseFolder) {
    // Group 1 is the optional quote, which has to come again at the end; group 2 is the name.
    static const QRegularExpression re(QStringLiteral("url\\(\\s*(['\"]?)([^)'\"]*)\\1\\s*\\)"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(sheet);
    while (it.hasNext()) {
        const auto m = it.next();
        out += sheet.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(2).trimmed();
        // The original text stands unless a disk copy is ready, so a failure below leaves the url
        // as it was.
        QString replacement = m.captured(0);
        // A leading colon names a Qt resource, which Qt reads by itself.
        if (!name.isEmpty() && !name.startsWith(QLatin1Char(':'))) {
            QString virt = name;
            virt.replace(QLatin1Char('/'), QLatin1Char('\\'));
            if (!IsAbsoluteWin(virt))
                virt = baseFolder + virt;
            if (PackFileExists(virt)) {
                TPack pack(virt);
                const QString cache = SkinFileCache();
                if (!pack.isEmpty() && !cache.isEmpty()) {
                    // Hashing the whole lower-cased path keeps equal file names from different
                    // folders apart, while spellings that differ only in case share one copy.
                    const QByteArray key =
                        QCryptographicHash::hash(virt.toLower().toUtf8(), QCryptographicHash::Md5)
                            .toHex();
                    const QString suffix = QFileInfo(SkinFileName(virt)).suffix();
                    const QString file = QDir(cache).filePath(
                        QString::fromLatin1(key) +
                        (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
                    QFile f(file);
                    if (QFileInfo::exists(file) ||
                        (f.open(QIODevice::WriteOnly) && f.write(pack.bytes()) == pack.size())) {
                        replacement = QStringLiteral("url(\"%1\")").arg(file);
                    }
                }
            }
        }
        out += replacement;
    }
    out += sheet.mid(last);
    return out;
}

bool LoadSkinSheet(const QString& path, QString& sheet) {
    sheet.clear();
    if (path.isEmpty() || !PackFileExists(path))
        return false;
    const QString text = LoadPackText(path);
    // The trial parse comes last because it has to build a widget; text that fails the simpler
    // tests never gets there.
    if (text.trimmed().isEmpty() || !LooksLikeStyleSheet(text) || !QtAcceptsSheet(text))
        return false;
    sheet = ResolveSkinUrls(ClampSheetLengths(text, SkinLengthLimit()), FolderOf(path));
    return true;
}

int SkinLengthLimit() {
    constexpr int kNoScreen = 16384;
    const QScreen* s = QGuiApplication::primaryScreen();
    // The virtual geometry spans the whole desktop: two 1920 x 1080 screens side by side give a
    // limit of 3840.
    const QRect desktop = s ? s->virtualGeometry() : QRect();
    return desktop.isEmpty() ? kNoScreen : std::max(desktop.width(), desktop.height());
}

// Copies the text in one pass and changes only numbers. Comments, strings and urls are copied
// whole first, so their digits are not taken for lengths. With a limit of 1920, 1000000px becomes
// 1920px and -5000px becomes -1920px.
QString ClampSheetLengths(const QString& sheet, int limit) {
    const qsizetype n = sheet.size();
    // Gives a null character outside the text, so looking behind the first or past the last
    // character needs no check.
    auto at = [&](qsizetype i) { return i >= 0 && i < n ? sheet[i] : QChar(); };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // A number that follows one of these is part of a name, a colour or another number.
    auto joins = [&](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'#' || c == u'.' ||
               c == u'\\';
    };
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sheet[i];
        if (c == u'/' && at(i + 1) == u'*') { // a comment, as it stands
            const qsizetype end = sheet.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sheet).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'"' || c == u'\'') { // a string
            qsizetype j = i + 1;
            while (j < n && sheet[j] != c)
                j += sheet[j] == u'\\' ? 2 : 1;
            const qsizetype stop = std::min(j + 1, n);
            out += QStringView(sheet).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (sheet.mid(i, 4).compare(QLatin1String("url("), Qt::CaseInsensitive) == 0 &&
            !joins(at(i - 1))) {
            const qsizetype end = sheet.indexOf(QLatin1Char(')'), i);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sheet).mid(i, stop - i);
            i = stop;
            continue;
        }
        // A sign belongs to a number only when a digit, or a point and a digit, follows directly.
        const bool sign = (c == u'-' || c == u'+') &&
                          (isDigit(at(i + 1)) || (at(i + 1) == u'.' && isDigit(at(i + 2))));
        const bool starts = isDigit(c) || (c == u'.' && isDigit(at(i + 1))) || sign;
        // The character before decides: the 1 in Panel1 or in #100 is copied as it stands.
        if (!starts || joins(at(i - 1))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = sign ? i + 1 : i;
        while (j < n && isDigit(sheet[j]))
            ++j;
        if (j < n && sheet[j] == u'.') {
            ++j;
            while (j < n && isDigit(sheet[j]))
                ++j;
        }
        qsizetype u = j;
        while (u < n && (sheet[u].isLetter() || sheet[u] == u'%'))
            ++u;
        const QString unit = sheet.mid(j, u - j).toLower();
        const QStringView number = QStringView(sheet).mid(sign ? i + 1 : i, j - (sign ? i + 1 : i));
        // Every digit counts: a number too long for a double is beyond any limit too.
        const QStringView whole =
            number.left(number.indexOf(u'.') < 0 ? number.size() : number.indexOf(u'.'));
        // With a limit of 1920, em and ex are bound to 120, so 200em becomes 120em; the bound
        // never falls below 1.
        const int bound = (unit == u"em" || unit == u"ex") ? std::max(limit / 16, 1) : limit;
        // A number with another unit, such as 50%, passes unchanged.
        const bool length =
            unit.isEmpty() || unit == u"px" || unit == u"pt" || unit == u"em" || unit == u"ex";
        qsizetype lead = 0;
        while (lead < whole.size() && whole[lead] == u'0')
            ++lead;
        // Nine digits convert without overflow, and more count as beyond. Leading zeros are left
        // out, so 0000000005 is still 5.
        const bool beyond = whole.size() - lead > 9 || whole.toString().toLongLong() > bound;
        if (length && beyond) {
            if (c == u'-')
                out += u'-';
            // The bound replaces the fraction too, and a plus sign is dropped: +5000.5px becomes
            // 1920px at a limit of 1920.
            out += QString::number(bound);
        } else {
            out += QStringView(sheet).mid(i, j - i);
        }
        out += unit.isEmpty() ? QString() : sheet.mid(j, u - j);
        i = u;
    }
    return out;
}

// --- TTeThemeLink ---------------------------------------------------------------------

TTeThemeLink::TTeThemeLink(QObject* owner) : QObject(owner) {}

// Reads nothing yet; clearing Tried makes the next StyleSheet call load the new file.
void TTeThemeLink::SetThemeFile(const QString& path) {
    FThemeFile = path;
    Tried = false;
    Ok = false;
    Sheet.clear();
}

QString TTeThemeLink::StyleSheet() {
    if (!Tried) {
        // Stays set after a failure, so a bad file is not read again on each call.
        Tried = true;
        Ok = LoadSkinSheet(FThemeFile, Sheet);
    }
    return Sheet;
}

bool TTeThemeLink::Loaded() {
    // Ok means nothing before a load was tried, so this call may read the file.
    StyleSheet();
    return Ok;
}

// --- TTeThemeEngine -------------------------------------------------------------------

TTeThemeEngine::TTeThemeEngine(QWidget* window) : QObject(window), Window(window) {}

void TTeThemeEngine::SetThemeFile(const QString& path) {
    // Loading into a local keeps FThemeFile and Sheet as they were when the file fails.
    QString sheet;
    if (!LoadSkinSheet(path, sheet))
        return;
    FThemeFile = path;
    Sheet = sheet;
    ApplyTo(Window);
}

// For a plain window the theme is put after the default skin, because the later of two equally
// specific rules wins.
void TTeThemeEngine::ApplyTo(QWidget* window) {
    if (!window)
        return;
    // A skinned window combines the default skin with this theme itself.
    if (ISkinnedWindow* skinned = ISkinnedWindow::Of(window))
        skinned->SetWindowSkinSheet(Sheet);
    else
        window->setStyleSheet(DefaultSkinSheet() + QLatin1Char('\n') + Sheet);
}

// --- TSkSkin --------------------------------------------------------------------------

TSkSkin::TSkSkin(QWidget* window) : Window(window) {}

TSkSkin::~TSkSkin() {
    // The window is the links' parent and may have deleted them already; the QPointer is then null
    // and the delete does nothing.
    for (AExEngine& e : Skins)
        delete e.Link.data();
    Skins.clear();
}

bool TSkSkin::AddSkin(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString name = SkinFileName(path);
    // Only the file name counts: once a\main.qss is registered, b\MAIN.qss is refused.
    for (const AExEngine& e : Skins)
        if (e.Name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    AExEngine e;
    e.Name = name;
    e.Link = new TTeThemeLink(Window);
    e.Link->SetThemeFile(path);
    Skins.push_back(e);
    // The link has not read its file yet, so true says that the name was registered, not that the
    // skin loads.
    return true;
}

TTeThemeLink* TSkSkin::FindThemeLink(const QString& path) const {
    const QString name = SkinFileName(path);
    for (const AExEngine& e : Skins)
        if (e.Name.compare(name, Qt::CaseInsensitive) == 0)
            return e.Link;
    return nullptr;
}
