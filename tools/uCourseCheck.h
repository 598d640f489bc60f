#pragma once
// The course checker of the archive tool: `coursepack check FOLDER|ARCHIVE`.
//
// Reads a course as the player would find it (a folder of loose files, or an archive with
// its entries descrambled) and reports, one line each as "file:line: message":
//   - description files (struct_*.txt and every file a form_show names): a missing or
//     second form section, unknown kinds and keys, sections that can never be placed
//     (master missing, not a container, or a cycle), references to missing controls
//     (link_html, menu, ... and the controls commands name), missing files and pictures
//     (load, bmp, skin, const, ico, pages and windows commands name), malformed numbers
//     and colours, menus whose captions and commands do not match;
//   - pages the descriptions name: pictures and links to files of the course that are
//     not there;
//   - options.txt: lists of the test plan of different lengths, malformed numbers,
//     missing test files, instruction page and answer marks;
//   - test files: XML that does not parse, no LISTDATA, missing fragments, questions
//     without QUESTBLOCK1/TEXT or QUESTBLOCK2 options, question templates that break the
//     markers the check relies on; header.htm, footer.htm and the journal template with
//     its "<insert>" marker.
// Exit status 0 when nothing was found, 1 otherwise (2 for a usage error).

#include <QString>
#include <QTextStream>

int CheckCourse(const QString& path, QTextStream& out, QTextStream& err);
