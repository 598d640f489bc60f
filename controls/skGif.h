#pragma once
// The animated picture (type gif): a GIF read whole through the virtual file access and
// animated from its bytes as soon as it is loaded.

#include <QLabel>

class QBuffer;
class QMovie;

class TSkGif : public QLabel {
    Q_OBJECT
public:
    explicit TSkGif(QWidget* parent = nullptr);
    ~TSkGif() override;

    QString GifFile;
    // Nothing for an empty path or the path already loaded (compared with regard to case);
    // a missing file shows the not-found message and leaves the picture empty.
    void LoadGif(const QString& path);
    QMovie* Movie() const { return FMovie; }

private:
    QMovie* FMovie = nullptr;
    QBuffer* Bytes = nullptr;
};
