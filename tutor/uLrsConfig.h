#pragma once
// Where a school's learning record store is, set by the school, never by a course:
// $XDG_CONFIG_HOME/courseplayer/lrs.ini (~/.config when unset), else the system's
// /etc/xdg/courseplayer/lrs.ini for a whole class of computers.
//
//   [lrs]
//   endpoint=https://lrs.school.example/xAPI/   the store's base URL, ending in "/"
//   username=...                                HTTP Basic credentials
//   password=...
//   homepage=https://school.example/            optional: the learners' accounts
//   timeout=30                                  optional: seconds for one request
//
// No file: nothing is sent. A file that cannot be used gives the reason (without any
// credential in it). http is accepted only as written (the credentials then go in the
// clear, which the log says once); anything but http and https is refused.

#include <QString>
#include <QUrl>
#include <optional>

struct TLrsConfig {
    QString File; // where it was read from
    QUrl Endpoint;
    QString Username, Password;
    QString HomePage; // "" for the default
    int TimeoutSeconds = 30;
    // The statements resource: the endpoint with "statements" appended.
    QUrl StatementsUrl() const;
    QByteArray Authorization() const; // "Basic ..."
};

struct TLrsConfigResult {
    std::optional<TLrsConfig> Config; // set when a usable file was found
    QString Problem;                  // a file was found but cannot be used: why
};

// Reads the first of the two files that exists.
TLrsConfigResult ReadLrsConfig();
// Reads one file's text (tests, and ReadLrsConfig itself).
TLrsConfigResult ParseLrsConfig(const QString& file, const QByteArray& text);
// The user's and the system's file, in the order they are looked for.
QString UserLrsConfigFile();
QString SystemLrsConfigFile();
