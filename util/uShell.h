#pragma once
// Handing a file, folder, program or address to the operating system's shell.

#include <QString>
#include <functional>

// Performs `verb` on a file, folder, program or web/mail address with `params`; nothing
// goes through a command shell and the result is not checked.
void ShellOpen(const QString& file, const QString& params, const QString& verb);
// Tests see shell requests instead of the shell running them; returns the previous hook.
using TShellOpenHook =
    std::function<void(const QString& file, const QString& params, const QString& verb)>;
TShellOpenHook SetShellOpenHook(TShellOpenHook hook);
