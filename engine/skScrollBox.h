#pragma once
// The scrolling box of description files: a container whose children sit on an inner
// area that grows to hold them, with scroll bars when they do not fit.

#include <QScrollArea>

class TTeScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TTeScrollBox(QWidget* parent = nullptr);
    // The widget the box's children are placed on.
    QWidget* Contents() const { return Inner; }
    // Makes the inner area as large as the box or as its children reach, whichever is more.
    void FitContents();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* Inner;
};
