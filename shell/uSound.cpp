#include "shell/uSound.h"

#include "archive/gPackPaths.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "engine/skFormat.h"
#include "engine/skUseStract.h"
#include "shell/uCourseMessage.h"
#include "util/uHostFs.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

const char kDescription[] = "struct_sound.txt";

// The label template's %d takes the count and %s the word, in that order; "%%" is "%".
QString FormatListens(const QString& pattern, int count, const QString& word) {
    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'%' && i + 1 < pattern.size()) {
            const QChar k = pattern.at(i + 1);
            if (k == u'd') {
                out += QString::number(count);
                ++i;
                continue;
            }
            if (k == u's') {
                out += word;
                ++i;
                continue;
            }
            if (k == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString CannotPlay(const QString& path) {
    return QStringLiteral("Не удаётся воспроизвести звук: ") + path;
}

} // namespace

TfrmSound::TfrmSound(QWidget* owner) : TSkForm(owner) {
    setWindowTitle(QStringLiteral("Звук"));
    setObjectName(QStringLiteral("sound"));
    FormCreate();
}

TfrmSound::~TfrmSound() {
    FormDestroy();
}

void TfrmSound::FormCreate() {
    FEngine = std::make_unique<TSkStract>(this, QString::fromLatin1(kDescription));
    FEngine->Build();
    // Its one command; any other is dropped.
    FEngine->SetOwnerCommands(format::TOwner::SoundWindow,
                              {{"play", [this](TCommandCall&) { Listen(); }}},
                              [](TCommandCall&) {});
    if (!FEngine->FormName.isEmpty())
        setObjectName(FEngine->FormName); // the name the dialog seam knows it by
    FEngine->ActivatePage();
}

// The player belongs to the window, not to one showing of it: the sound plays on after the
// window has closed. It is made at the first play: making it starts the media framework
// (and, on a new account, its plug-in scan), which the start of the program need not wait
// for.
void TfrmSound::EnsurePlayer() {
    if (FPlayer)
        return;
    FPlayer = new QMediaPlayer(this);
    FOutput = new QAudioOutput(this);
    FPlayer->setAudioOutput(FOutput);
    connect(FPlayer, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) {
                if (error != QMediaPlayer::NoError)
                    Report(CannotPlay(FFileName));
            });
}

void TfrmSound::FormDestroy() {
    if (FPlayer)
        FPlayer->stop();
    FEngine.reset();
}

void TfrmSound::SetFileName(const QString& path) {
    FFileName = path;
}

void TfrmSound::RefreshListens() {
    if (!FEngine)
        return;
    const bool report = FEngine->ShowErrors;
    FEngine->ShowErrors = false; // a description may leave it out
    TSkSpeedButton* play = FEngine->Registry().Find<TSkSpeedButton>(QStringLiteral("but_play"));
    TSkLabel* label = FEngine->Registry().Find<TSkLabel>(QStringLiteral("label_sound"));
    FEngine->ShowErrors = report;
    if (play)
        SkCtl(play)->SetEnabled(ListensLeft > 0);
    if (!label)
        return;
    if (!FTemplateTaken) {
        FTemplate = label->FullCaption;
        FTemplateTaken = true;
    }
    const QString word = ListensLeft == 1  ? QStringLiteral("раз")
                         : ListensLeft > 1 ? QStringLiteral("раза")
                                           : QString();
    label->SetFullCaption(FormatListens(FTemplate, ListensLeft, word));
}

void TfrmSound::Listen() {
    if (ListensLeft <= 0)
        return; // a hot key may ask when the button is disabled: no listen below zero
    --ListensLeft;
    RefreshListens();
    Play();
    close();
}

void TfrmSound::Play() {
    FReported = false;
    EnsurePlayer();
    FPlayer->stop();
    const QString native = hostfs::fileExists(FFileName) && PackPathInside(FFileName)
                               ? hostfs::resolveExisting(FFileName)
                               : QString();
    if (native.isEmpty()) {
        FPlayer->setSource(QUrl());
        Report(QStringLiteral("Не найден файл \r\n") + hostfs::displayPath(FFileName));
        return;
    }
    FPlayer->setSource(QUrl::fromLocalFile(native));
    // Without an output device one backend plays into nothing as if all were well, another
    // crashes: the learner hears of it instead.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        Report(CannotPlay(FFileName));
        return;
    }
    FOutput->setDevice(QMediaDevices::defaultAudioOutput());
    FPlayer->setPosition(0);
    FPlayer->play();
}

void TfrmSound::Report(const QString& text) {
    if (FReported)
        return;
    FReported = true; // one message per play, whatever the backend repeats
    // The player may report from inside its own calls, and the window closes after a play:
    // the message waits for the event loop.
    QTimer::singleShot(0, this, [text] { ShowCourseMessage(text); });
}
