// Scheme handler, document store, interceptor and the shared profile.
#include "html/uCourseScheme.h"

#include "archive/gPack.h"
#include "archive/gPackArchive.h"
#include "archive/gPackPaths.h"
#include "html/uCourseFolders.h"
#include "html/uCourseUrl.h"
#include "html/uLinkRules.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"
#include "util/uTextEncoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

class TPackFiles final : public ICourseFiles {
public:
    bool Exists(const QString& path) override { return PackFileExists(path); }
    QByteArray Read(const QString& path) override { return TPack(path).take(); }
};

} // namespace

ICourseFiles& PackCourseFiles() {
    static TPackFiles files;
    return files;
}

// --- store ---------------------------------------------------------------------------

QUrl TDocumentStore::PutGenerated(const QString& baseFolder, const QString& html) {
    // With "C:\course\html" as the base, the first document becomes "C:\course\html\~page1.htm"
    // and the next one ~page2. Serial only grows, so a new document does not replace an earlier
    // one, and each stays in memory until Remove is called with its URL.
    QString folder = courseurl::AbsoluteVirtualPath(baseFolder);
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    const QUrl url = courseurl::FromPath(folder + QStringLiteral("~page%1.htm").arg(++Serial));
    Put(url, courseurl::RewriteAbsoluteSources(html.toUtf8(), "utf-8"), "text/html; charset=utf-8");
    return url;
}

void TDocumentStore::Put(const QUrl& url, const QByteArray& bytes, const QByteArray& mime) {
    // The key ignores case, query and fragment, so a second Put for the same page replaces the
    // first.
    Items.insert(courseurl::Key(url), Entry{bytes, mime});
}

void TDocumentStore::Remove(const QUrl& url) {
    Items.remove(courseurl::Key(url));
}

// The pointer leads into the hash itself: use it at once and do not keep it across a Put or
// Remove.
const TDocumentStore::Entry* TDocumentStore::Find(const QUrl& url) const {
    const auto it = Items.constFind(courseurl::Key(url));
    return it == Items.constEnd() ? nullptr : &it.value();
}

// --- handler -------------------------------------------------------------------------

TCourseSchemeHandler::TCourseSchemeHandler(ICourseFiles& files, TDocumentStore& store,
                                           QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), Files(files), Store(store) {}

// Each path through here must end in exactly one reply or fail. The order is the store, then the
// program's own folders, then the course's files, and the first that knows the URL answers.
void TCourseSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    StartMark("course request");
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QUrl url = job->requestUrl();
    QByteArray bytes;
    QByteArray mime;
    if (const auto* e = Store.Find(url)) {
        // Bytes and type are copied out of the entry, so the reply does not depend on the document
        // staying in the store.
        bytes = e->Bytes;
        mime = e->Mime;
    } else {
        QString path = courseurl::ToPath(url);
        if (path.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlInvalid);
            return;
        }
        // Asked before MayServe, because an own folder need not lie inside the course. True means
        // the job is already answered.
        if (ServeOwn(job, path))
            return;
        const bool mayServe = MayServe(path);
        if (!mayServe) {
            ++RefusedCount;
            qCDebug(lcHtml) << "course file outside the page's folders refused:" << path;
        }
        // A refused path is not even looked up, as MayServe is tested first. The style sheet
        // fallback applies to refused and to missing paths alike, but keeps the file name only:
        // "C:\other\x.css" can bring back just "x.css" from the program folder.
        if (!mayServe || !Files.Exists(path)) {
            // A style sheet missing beside the page comes from the program folder.
            const QString bare = AppDir() + linkrules::ExtractFileName(path);
            if (linkrules::ExtractFileExt(path).toLower() == u".css" && Files.Exists(bare)) {
                path = bare;
            } else {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
        }
        bytes = Files.Read(path);
        mime = courseurl::MimeFor(path, bytes);
        if (courseurl::IsHtmlName(path)) {
            // The charset is noted under the page's URL for the style sheets it will ask for;
            // SheetCharset looks it up there. Rewriting puts in ASCII URLs only, so the type
            // worked out above still fits the bytes.
            const QByteArray charset = courseurl::DetectCharset(bytes, true, false);
            // Keeps the table from growing without end. A page dropped here counts as one of
            // unknown charset until it is served again.
            if (PageCharsets.size() > 1024)
                PageCharsets.clear();
            PageCharsets.insert(courseurl::Key(url), charset);
            bytes = courseurl::RewriteAbsoluteSources(bytes, charset);
        } else if (mime == "text/css") {
            mime += "; charset=" + SheetCharset(url);
        }
    }
    auto* buffer = new QBuffer(job); // lives as long as its request
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    ++ServedCount;
    job->reply(mime, buffer);
}

void TCourseSchemeHandler::AddOwnFolder(const QString& winFolder) {
    // ServeOwn compares by prefix, so the trailing "\" matters: without it "C:\fl" would also
    // match "C:\flash\x.js".
    if (!OwnFolders.contains(winFolder, Qt::CaseInsensitive))
        OwnFolders << winFolder;
}

// Returns true once the job is answered, by a reply or a failure, and the caller must then leave
// it alone. The first folder that begins the path decides, and a file missing there fails at once
// instead of being sought in the archive.
bool TCourseSchemeHandler::ServeOwn(QWebEngineUrlRequestJob* job, const QString& path) {
    for (const QString& folder : OwnFolders) {
        if (!path.startsWith(folder, Qt::CaseInsensitive))
            continue;
        // Only plain names below the folder: no step climbs out of it.
        const QString rest = path.mid(folder.size());
        QByteArray bytes;
        if (rest.isEmpty() || rest.contains(u'\\') || rest.startsWith(u'.') ||
            !hostfs::readWholeFile(path, bytes)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return true;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        ++ServedCount;
        job->reply(courseurl::MimeFor(path, bytes), buffer);
        return true;
    }
    return false;
}

QByteArray TCourseSchemeHandler::SheetCharset(const QUrl& sheet) const {
    // The page is looked for in the store first, where "text/html; charset=utf-8" yields "utf-8",
    // then among the pages served from files. With no interceptor set or the page unknown,
    // InheritedCharset gets an empty name and makes the choice.
    const QUrl page = Sheets ? Sheets->PageOfSheet(sheet) : QUrl();
    QByteArray charset;
    if (const auto* e = page.isEmpty() ? nullptr : Store.Find(page)) {
        const qsizetype at = e->Mime.indexOf("charset=");
        if (at >= 0)
            charset = e->Mime.mid(at + 8).trimmed();
    } else if (!page.isEmpty()) {
        charset = PageCharsets.value(courseurl::Key(page));
    }
    return coursetext::InheritedCharset(charset);
}

bool TCourseSchemeHandler::MayServe(const QString& path) const {
    return coursefolders::Inside(path);
}

// --- interceptor ---------------------------------------------------------------------

void TCourseInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // The scheme alone decides here; whether the path lies in the course is settled later by the
    // handler.
    if (info.requestUrl().scheme() == QLatin1String(courseurl::kScheme)) {
        ++AllowedCount;
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeStylesheet) {
            // Remembers which page asked for the sheet, since the handler's job is looked up by
            // the sheet's URL alone. PageOfSheet takes the same lock.
            const QMutexLocker lock(&SheetsLock);
            if (SheetPages.size() > 1024)
                SheetPages.clear();
            SheetPages.insert(courseurl::Key(info.requestUrl()), info.firstPartyUrl());
        }
        return;
    }
    ++RefusedCount;
    Refusals << info.requestUrl();
    qCDebug(lcHtml) << "request outside the course refused:" << info.requestUrl();
    info.block(true);
}

QList<QUrl> TCourseInterceptor::RefusedUrls() const {
    return Refusals;
}

QUrl TCourseInterceptor::PageOfSheet(const QUrl& sheet) const {
    const QMutexLocker lock(&SheetsLock);
    return SheetPages.value(courseurl::Key(sheet));
}

// --- profile -------------------------------------------------------------------------

void RegisterCourseScheme() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QWebEngineUrlScheme scheme(courseurl::kScheme);
    // Host syntax gives a URL a host but no port or user. The host carries the drive letter, see
    // courseurl::FromPath.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

TDocumentStore& CourseDocuments() {
    static TDocumentStore store;
    return store;
}

TCourseInterceptor& CourseInterceptor() {
    // Parented to qApp, which destroys it, so the application object must exist before the first
    // call.
    static auto* interceptor = new TCourseInterceptor(qApp);
    return *interceptor;
}

TCourseSchemeHandler& CourseSchemeHandler() {
    // The lambda runs once, on the first call, and joins the handler to the interceptor before any
    // request can arrive; without that link SheetCharset would know no page.
    static auto* handler = [] {
        auto* h = new TCourseSchemeHandler(PackCourseFiles(), CourseDocuments(), qApp);
        h->SetSheetPages(&CourseInterceptor());
        return h;
    }();
    return *handler;
}

QWebEngineProfile* CourseProfile() {
    static QWebEngineProfile* profile = nullptr;
    if (profile)
        return profile;
    // The scheme has to be known before the profile is made and the handler installed for it. A
    // repeated call does nothing.
    RegisterCourseScheme();
    profile = new QWebEngineProfile(qApp); // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    profile->installUrlSchemeHandler(courseurl::kScheme, &CourseSchemeHandler());
    profile->setUrlRequestInterceptor(&CourseInterceptor());
    QWebEngineSettings* s = profile->settings();
    // Set on the profile, these are the defaults for each page made with it; a page's own settings
    // can still override them.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // Used for text that comes without a charset from either the reply or the document.
    s->setDefaultTextEncoding(QStringLiteral("windows-1251"));
    return profile;
}
