// Every command that names a file, and a movie's commands, read nothing outside the course:
// an absolute path, a "..\" that climbs out and a link in the course that leads out are
// all a missing file, told with the path.
#include "KindWindowTest.h"

#include "controls/skComboBox.h"
#include "controls/skImage.h"
#include "engine/kinds/skHtmlKind.h"
#include "html/skFlash.h"
#include "html/skHTML.h"
#include "support/TestCourseFolders.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The picture is a real PNG, so a null Picture() after img_load means the file was refused and not
// that its bytes could not be decoded.
QByteArray png() {
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// The ASSERT_TRUE ends this helper alone and marks the test failed; the calling test carries on
// after it.
void write(const QString& native, const QByteArray& bytes) {
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Confinement : public TKindWindowTest {};

TEST_F(Confinement, CommandsThatNameAFileOutsideTheCourseReadNothing) {
    const TCourseFoldersOnly only;
    QTemporaryDir outside;
    const QString o = outside.path();
    write(o + "/secret.htm", "<html><body>secret</body></html>");
    write(o + "/secret.png", png());
    write(o + "/secret.txt", "one\r\ntwo\r\n");
    write(o + "/secret.swf", "FWS");
    write(o + "/secret.wav", "RIFF");
    write(o + "/struct_secret.txt", "[secret]\r\ntype=form\r\n");
    ASSERT_TRUE(QFile::link(o, hostfs::toNative(course.win()) + "outlink"));
    TSkStract& e =
        buildWindow("[main]\r\ntype=form\r\n"
                    "[html]\r\ntype=html\r\nleft=4\r\ntop=4\r\nwidth=200\r\nheight=100\r\n"
                    "[img]\r\ntype=image\r\nleft=210\r\ntop=4\r\nwidth=50\r\nheight=50\r\n"
                    "[fl]\r\ntype=flash\r\nleft=4\r\ntop=110\r\nwidth=100\r\nheight=50\r\n"
                    "[md]\r\ntype=media\r\nleft=110\r\ntop=110\r\nwidth=50\r\nheight=20\r\n"
                    "[cb]\r\ntype=combo_box\r\nleft=210\r\ntop=110\r\nwidth=80\r\n");
    TSkHtml* html = FindHtml(e, "html");
    auto* img = qobject_cast<TSkImage*>(e.Registry().FindControl("img"));
    auto* fl = qobject_cast<TSkFlash*>(e.Registry().FindControl("fl"));
    auto* cb = qobject_cast<TSkComboBox*>(e.Registry().FindControl("cb"));
    ASSERT_TRUE(html && img && fl && cb);
    const QString outName = QFileInfo(o).fileName();
    // Four spellings of the same outside folder: absolute, one level up and down again, through
    // the link, and absolute through the link in another letter case. The second reaches the files
    // just when both folders share a parent.
    const QStringList ways = {hostfs::fromNative(o) + "\\", "..\\" + outName + "\\", "outlink\\",
                              course.win() + "OUTLINK\\"};
    const struct {
        const char* Command; // "%1" is the file
        const char* File;
    } commands[] = {
        {"html_load*html*%1", "secret.htm"},
        {"img_load*img*%1", "secret.png"},
        {"flash_load*fl*%1", "secret.swf"},
        {"media_load*md*%1", "secret.wav"},
        {"combo_load*cb*%1", "secret.txt"},
        {"form_show*%1", "struct_secret.txt"},
        {"swf*%1", "secret.swf"},
        {"help*%1", "secret.htm"},
        {"movie:html_load*html*%1", "secret.htm"}, // a movie's fscommand
    };
    // Four ways times nine commands make 36 rounds on one window, so the recorded messages and
    // windows are cleared at the start of each.
    for (const QString& way : ways)
        for (const auto& c : commands) {
            const QString file = way + c.File;
            // With the way "outlink\" the first row becomes html_load*html*outlink\secret.htm.
            QString command = QString::fromUtf8(c.Command).arg(file);
            SCOPED_TRACE(command.toStdString());
            dialogs.messages.clear();
            dialogs.windows.clear();
            if (command.startsWith("movie:")) {
                command = command.mid(6);
                // Splits at the first star, as the signal takes name and arguments apart:
                // html_load, then html*outlink\secret.htm with its own star kept.
                const qsizetype star = command.indexOf(u'*');
                emit fl->FSCommand(command.left(star), command.mid(star + 1));
            } else {
                e.RunCommand(command);
            }
            // Lets work posted to the event loop finish, so a late load or message is seen in this
            // round and not in the next.
            QApplication::processEvents();
            ASSERT_FALSE(dialogs.messages.empty());
            const QString shown = dialogs.texts().join(u'|');
            EXPECT_TRUE(shown.startsWith("Не найден файл")) << shown.toStdString();
            EXPECT_TRUE(shown.contains(c.File, Qt::CaseInsensitive)) << shown.toStdString();
            EXPECT_TRUE(dialogs.windows.isEmpty());
            // A missing-file message alone would not prove that nothing was read, so the controls
            // are checked to be still empty too.
            EXPECT_FALSE(html->Viewer()->CurrentFile().contains("secret"));
            EXPECT_TRUE(img->Picture().isNull());
            EXPECT_TRUE(cb->Items.empty());
            EXPECT_TRUE(fl->MovieFile.isEmpty());
        }
}

} // namespace
