#pragma once
// The web engine side of the HTML view: one scheme served through the virtual file
// access, an in-memory store of generated documents, and a request interceptor that keeps
// every request inside the scheme.
//
// The scheme is registered Secure only (not Local), so pages cannot read file URLs; the
// profile is off the record with scripts, plug-ins and local file access switched off.
// Every view of the program uses `CourseProfile()`.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>
#include <atomic>

class QWebEngineProfile;
class TCourseInterceptor;

// Reading course files: the archive first, then the disk.
class ICourseFiles {
public:
    virtual ~ICourseFiles() = default;
    virtual bool Exists(const QString& path) = 0;
    // The whole file; call only after Exists (a missing file shows the not-found message).
    virtual QByteArray Read(const QString& path) = 0;
};
// The virtual file access of the archive unit.
ICourseFiles& PackCourseFiles();

// Documents held in memory and served under the scheme: pages the program generates and
// the text of the page being shown. Keys are course URLs without fragment.
class TDocumentStore {
public:
    struct Entry {
        QByteArray Bytes;
        QByteArray Mime;
    };
    // A generated document named inside `baseFolder` (Windows form), so that its relative
    // names resolve there; served as UTF-8. Returns its URL.
    QUrl PutGenerated(const QString& baseFolder, const QString& html);
    void Put(const QUrl& url, const QByteArray& bytes, const QByteArray& mime);
    void Remove(const QUrl& url);
    const Entry* Find(const QUrl& url) const;
    int Count() const { return int(Items.size()); }

private:
    QHash<QString, Entry> Items;
    quint64 Serial = 0;
};

// Serves course URLs: the store first, then the file access. A style sheet that is not
// found is taken from the program folder by its bare name. Each reply's buffer belongs to
// its request.
//
// What a page names itself (pictures, style sheets, frames) is served only from inside the
// course's folders (html/uCourseFolders.h), so a page cannot read the rest of the disk
// ("/etc/passwd", "..\..\x").
class TCourseSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    TCourseSchemeHandler(ICourseFiles& files, TDocumentStore& store, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;
    int Served() const { return ServedCount; }
    int Refused() const { return RefusedCount; }
    bool MayServe(const QString& path) const;
    // A folder of the program's own files (the Flash emulator's), served from disk as they
    // are and never from the archive. Windows form with a trailing "\".
    void AddOwnFolder(const QString& winFolder);
    // Where a style sheet learns the page that asked for it: one that neither marks,
    // declares nor is UTF-8 is served in coursetext::InheritedCharset of its page's.
    void SetSheetPages(const TCourseInterceptor* interceptor) { Sheets = interceptor; }

private:
    bool ServeOwn(QWebEngineUrlRequestJob* job, const QString& path);
    QByteArray SheetCharset(const QUrl& sheet) const;
    const TCourseInterceptor* Sheets = nullptr;
    QHash<QString, QByteArray> PageCharsets; // pages served from files, by key
    ICourseFiles& Files;
    QStringList OwnFolders;
    TDocumentStore& Store;
    int ServedCount = 0;
    int RefusedCount = 0;
};

// Lets course URLs through and refuses every other request, counting both.
class TCourseInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    int Allowed() const { return AllowedCount.load(); }
    int Refused() const { return RefusedCount.load(); }
    QList<QUrl> RefusedUrls() const;
    // The page whose load asked for a style sheet (the latest one); empty when unknown.
    QUrl PageOfSheet(const QUrl& sheet) const;

private:
    std::atomic<int> AllowedCount{0};
    std::atomic<int> RefusedCount{0};
    QList<QUrl> Refusals;
    mutable QMutex SheetsLock;
    QHash<QString, QUrl> SheetPages;
};

// Registers the scheme with the engine and gives the shell the course's folders. Must run
// before any web engine object exists; the program and the windowed tests call it first
// thing, and CourseProfile calls it too.
void RegisterCourseScheme();

// The profile shared by all views (created on first use, owned by the application).
QWebEngineProfile* CourseProfile();
TDocumentStore& CourseDocuments();
TCourseInterceptor& CourseInterceptor();
TCourseSchemeHandler& CourseSchemeHandler();
