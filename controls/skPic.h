#pragma once
// A picture element of the skin: it shows whatever its skin object draws
// (e.g. `TSkPic[skin="Logo"] { border-image: url(logo.png); }`).

#include <QFrame>

class TSkPic : public QFrame {
    Q_OBJECT
public:
    explicit TSkPic(QWidget* parent = nullptr);
};
