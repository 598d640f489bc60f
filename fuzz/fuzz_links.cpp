// Reads the input's first line as a link target written in a page and the whole input as a
// page or style sheet: how the view classifies and follows the link, the file-name parts,
// the course URL of the target and back, charsets, MIME types and the rewriting of absolute
// sources. A link target is its file and anchor put together again, a name its folder and
// file name.

#include "fuzz/FuzzSupport.h"

#include "html/uCourseUrl.h"
#include "html/uLinkRules.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = coursetext::Decode(bytes);
    const QString target = text.section(QLatin1Char('\n'), 0, 0);

    using namespace linkrules;
    const RLinkTarget link = ClassifyLink(target);
    const bool hasAnchor = target.contains(QLatin1Char('#'));
    if (link.File + (hasAnchor ? QLatin1Char('#') + link.Anchor : QString()) != target)
        __builtin_trap();
    if (link.Ext != ExtractFileExt(link.File).toLower())
        __builtin_trap();
    FollowKind(target);
    PrefixedAction(link.Ext, target);
    if (ExtractFilePath(target) + ExtractFileName(target) != target)
        __builtin_trap();
    if (ChangeFileExt(target, ExtractFileExt(target)) != target)
        __builtin_trap();

    using namespace courseurl;
    const QUrl url = FromPath(link.File, link.Anchor);
    const QString back = ToPath(url);
    Key(url);
    if (url.isValid() && !back.isEmpty())
        FromPath(back);
    IsHtmlName(link.File);
    const QByteArray charset = DetectCharset(bytes, true, false);
    DetectCharset(bytes, false, true);
    MimeFor(link.File, bytes);
    RewriteAbsoluteSources(bytes, charset);
    return 0;
}
