#pragma once
// The course's full-text index: every page the content files reach or the archive holds,
// its text without markup, scripts and styles, searched in Russian and Latin word forms.
//
// The index is a Xapian database in a folder of its own (by default the user's cache
// folder, one folder per course, named after the archive's path). Its metadata hold the
// format, the course's stamp (the archive's size, times and inode, the content files'
// names) and every loose file it read with its size and time: an index whose stamp or
// files differ, that is missing, unfinished or fails the database's own check is built
// anew, never trusted.
//
// Pages are read through the virtual file access, on the thread that owns it (a fetcher);
// decoding, text extraction and indexing need no course state and run anywhere, so
// `TIndexJob` builds on a thread of its own and asks its owner's thread for the bytes.
// Nothing here has a window.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace courseindex {

// --- pages ------------------------------------------------------------------------------

struct RPageText {
    QString Title;     // <title>, else the first heading; "" when neither has text
    QString Text;      // the visible text, blocks on lines of their own
    QStringList Links; // href of anchors and areas, src of frames, as written
};
// The text of an HTML page: markup, comments, scripts and styles dropped, entities decoded.
RPageText ExtractPage(const QString& html);

// A page as the virtual file access gave it.
struct RFetched {
    QString Name; // absolute Windows-form virtual path
    QByteArray Bytes;
    bool Found = false;
    bool FromArchive = false;
    QString Native;   // a loose file's native path ("" in the archive)
    qint64 Size = -1; // a loose file's size and modification time (ms)
    qint64 Time = -1;
};

// Reads one page for the index: a name outside the course (`inside` false) or missing is
// not found and shows nothing. Must run on the thread that owns the virtual file access.
RFetched FetchPage(const QString& name, const std::function<bool(const QString&)>& inside);

// The pages of the mounted archive (.htm and .html), absolute Windows-form names.
QStringList ArchivePages();
// The archive's stamp: its path, size, times and inode; the program folder without one.
QString ArchiveStamp();
// The folder of a course's index under the user's cache folder.
QString DefaultIndexFolder();

// --- building ---------------------------------------------------------------------------

struct RBuildInput {
    QStringList ArchivePages; // indexed whether or not anything links them
    QStringList Seeds;        // pages the content files name, absolute
    // Absolute folders (ending in "\") and files never indexed: the tutor's templates.
    QStringList Excluded;
    QString Stamp; // ArchiveStamp() and what else marks this course
    // Page bytes to text by the player's page encoding rule.
    std::function<QString(const QByteArray&)> Decode;
};

// Bytes of several pages at once, in the order asked; runs where the file access lives.
using TFetcher = std::function<std::vector<RFetched>(const QStringList& names)>;

struct RBuildResult {
    bool Ok = false;
    bool Cancelled = false;
    int Pages = 0;
    qint64 TextBytes = 0; // UTF-8 size of the pages' titles and texts
    QString Error;
};

// Builds the index of the pages into `folder` (replacing what is there once the new one
// is whole). Links of every page read are followed to further .htm/.html pages; the
// fetcher decides what is inside the course. `progress(done, known)` after each batch;
// `cancelled` is asked between batches.
RBuildResult BuildIndex(const QString& folder, const RBuildInput& input, const TFetcher& fetch,
                        const std::function<void(int, int)>& progress = {},
                        const std::function<bool()>& cancelled = {});

// True when `folder` holds a whole index of this format with `stamp` whose loose files
// are as they were read.
bool IndexIsCurrent(const QString& folder, const QString& stamp);

// --- searching --------------------------------------------------------------------------

struct RHit {
    QString Page; // absolute Windows-form virtual path
    QString Title;
    QString Snippet;   // HTML: escaped text with the words found in <b></b>
    QStringList Words; // the page's own spellings of the words found
    double Weight = 0;
};

class TCourseIndex {
public:
    TCourseIndex();
    ~TCourseIndex();
    TCourseIndex(const TCourseIndex&) = delete;
    TCourseIndex& operator=(const TCourseIndex&) = delete;

    // False (and nothing open) when the folder holds no whole index.
    bool Open(const QString& folder);
    void Close();
    bool IsOpen() const;
    int PageCount() const;
    // Ranked hits of a query: words in any Russian or English form, "phrases in quotes",
    // all words required. `error` gets a failure of the database (then the index is not
    // to be trusted any more).
    std::vector<RHit> Search(const QString& query, int maxHits, QString* error = nullptr) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> D;
};

// The stemmed key of a word as the index keeps it (Russian or English by its letters,
// "ё" as "е"); for tests and highlighting.
QString StemWord(const QString& word);

// --- the background job -----------------------------------------------------------------

// Checks the course's index and builds it when it is not current, on a thread of its own;
// lives on the thread that owns the file access and serves the thread's reads from there.
class TIndexJob : public QObject {
    Q_OBJECT
public:
    // `fetchOne` runs on this object's thread.
    TIndexJob(QString folder, RBuildInput input, std::function<RFetched(const QString&)> fetchOne,
              QObject* parent = nullptr);
    // Stops a running build (the index is left as it was) and waits for the thread.
    ~TIndexJob() override;
    void Start();
    bool Running() const { return Thread.joinable() && !Done; }
    const RBuildResult& Result() const { return FResult; }
    bool Rebuilt() const { return FRebuilt; }

signals:
    void Progress(int done, int known);
    // The index is current (Ok) or could not be built (Result().Error).
    void Finished(bool ok);

private:
    void Run();
    std::vector<RFetched> FetchHere(const QStringList& names);
    void ServeRequest();

    QString Folder;
    RBuildInput Input;
    std::function<RFetched(const QString&)> FetchOne;
    std::thread Thread;
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Done{false};
    RBuildResult FResult;
    bool FRebuilt = false;

    std::mutex M;
    std::condition_variable Cv;
    QStringList Asked;
    std::vector<RFetched> Answer;
    bool HaveAsk = false;
    bool HaveAnswer = false;
};

} // namespace courseindex
