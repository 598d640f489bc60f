/*
 * Finds the record store's settings, checks them and derives the statements address and the
 * Authorization header of a request. ReadLrsConfig picks the file and hands its bytes to
 * ParseLrsConfig, which stops at the first unusable key. A caller sees one of three outcomes:
 * Config set, Problem set, or neither when no file exists.
 */
#include "tutor/uLrsConfig.h"

#include "archive/uIniFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QUrl TLrsConfig::StatementsUrl() const {
    return QUrl(Endpoint.toString() + QStringLiteral("statements"));
}

QByteArray TLrsConfig::Authorization() const {
    return "Basic " + (Username + QLatin1Char(':') + Password).toUtf8().toBase64();
}

QString UserLrsConfigFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/courseplayer/lrs.ini");
}

QString SystemLrsConfigFile() {
    return QStringLiteral("/etc/xdg/courseplayer/lrs.ini");
}

TLrsConfigResult ParseLrsConfig(const QString& file, const QByteArray& text) {
    TLrsConfigResult r;
    // Config is filled in only at the very end, so a result returned through here has a reason and
    // no half-read settings.
    const auto fail = [&](const QString& why) {
        r.Problem = why;
        return r;
    };
    TMemIniFile ini;
    ini.SetText(QString::fromUtf8(text));
    const QString section = QStringLiteral("lrs");
    if (!ini.SectionExists(section))
        return fail(QStringLiteral("в файле нет раздела [lrs]"));
    TLrsConfig c;
    c.File = file;
    const QString endpoint = ini.ReadString(section, QStringLiteral("endpoint"), {}).trimmed();
    // StrictMode makes QUrl report a malformed address instead of repairing it, so the isValid()
    // test below can catch it.
    const QUrl url(endpoint, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (endpoint.isEmpty())
        return fail(QStringLiteral("не указан адрес хранилища (endpoint)"));
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        return fail(QStringLiteral("адрес хранилища (endpoint) должен начинаться с https:// "
                                   "или http:// и называть сервер"));
    // Credentials in the address would end up in every log that shows it.
    if (!url.userInfo().isEmpty())
        return fail(QStringLiteral("в адресе хранилища не должно быть имени и пароля: они "
                                   "задаются ключами username и password"));
    if (url.hasQuery() || url.hasFragment())
        return fail(QStringLiteral("в адресе хранилища (endpoint) не должно быть «?» и «#»"));
    if (!endpoint.endsWith(QLatin1Char('/')))
        return fail(QStringLiteral("адрес хранилища (endpoint) должен кончаться знаком «/»"));
    c.Endpoint = url;
    // Both credentials stay as ReadString gives them, without the trimming the other keys get.
    c.Username = ini.ReadString(section, QStringLiteral("username"), {});
    c.Password = ini.ReadString(section, QStringLiteral("password"), {});
    if (c.Username.isEmpty())
        return fail(QStringLiteral("не указано имя для входа в хранилище (username)"));
    c.HomePage = ini.ReadString(section, QStringLiteral("homepage"), {}).trimmed();
    if (!c.HomePage.isEmpty()) {
        const QUrl home(c.HomePage, QUrl::StrictMode);
        if (!home.isValid() || home.scheme().isEmpty())
            return fail(QStringLiteral("homepage должен быть адресом (например, "
                                       "https://school.example/)"));
    }
    const QString timeout = ini.ReadString(section, QStringLiteral("timeout"), {}).trimmed();
    // A missing or blank key keeps the struct's 30 seconds. A value such as "30s" fails toInt and
    // refuses the whole file.
    if (!timeout.isEmpty()) {
        bool ok = false;
        const int seconds = timeout.toInt(&ok);
        if (!ok || seconds < 1 || seconds > 3600)
            return fail(QStringLiteral("timeout должен быть числом секунд от 1 до 3600"));
        c.TimeoutSeconds = seconds;
    }
    r.Config = c;
    return r;
}

TLrsConfigResult ReadLrsConfig() {
    // The first file that exists decides. A user's file that cannot be read or parsed is reported,
    // and the system's file does not stand in for it.
    for (const QString& file : {UserLrsConfigFile(), SystemLrsConfigFile()}) {
        if (!QFileInfo::exists(file))
            continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            TLrsConfigResult r;
            r.Problem = QStringLiteral("файл не читается: ") + f.errorString();
            return r;
        }
        return ParseLrsConfig(file, f.readAll());
    }
    return {};
}
