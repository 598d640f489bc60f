#pragma once
// The course checker of the archive tool: `coursepack check FOLDER|ARCHIVE`.
//
// Reads a course as the player would find it (a folder of loose files, or an archive with
// its entries descrambled) and reports, in Russian as the player speaks, one line each as
// "file:line: message" (or one JSON document for tools):
//   - description files (struct_*.txt and every file a form_show names), by the format
//     table the engine uses: kinds and keys, value syntaxes, sections the builder can never
//     place, controls named by keys and commands (present, of the right kind, made before
//     the key that names them), commands the window cannot run (unknown ones with the
//     nearest name, an owner's commands in another window), the files and pages they name,
//     the description files commands open (struct_print.txt, struct_read.txt, form_show);
//     menus whose captions and commands do not match; the message window;
//   - pages reached from descriptions, trees, lists, strips and links: what their tags name
//     (read by a tokenizer, so text, comments and scripts name nothing) and the commands
//     their "$" links run;
//   - options.txt, the test files and their templates' markers, the journal template.
// Exit status 0 when nothing was found, 1 otherwise (2 for a usage error).

#include <QString>
#include <QTextStream>

enum class TCheckFormat { Text, Json };

int CheckCourse(const QString& path, QTextStream& out, QTextStream& err,
                TCheckFormat format = TCheckFormat::Text);
