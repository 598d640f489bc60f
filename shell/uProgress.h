#pragma once
// The progress window shown while the tutor generates or checks a test and while a page
// loads: a skinned window from "struct_progress.txt" with the bar "progress" and the label
// "label_massage", repainted every 30 ms so it stays painted while the main window is
// busy. It stays on top of its owner; closing it only hides it.

#include "controls/skForm.h"

#include <QTimer>
#include <memory>

class TSkLabel;
class TSkProgressBar;
class TSkStract;

class TfrmProgress : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* owner = nullptr);
    ~TfrmProgress() override;

    // The bar "progress" (0..100); nothing when the description has no such bar.
    void SetProgress(int percent);
    int Progress() const;
    // Repaints label_massage now, when the description has one.
    void RepaintLabel();
    void HandleAction(const RHelpAction& action); // ignores every command

    TSkStract* Engine() const { return FEngine.get(); }
    QTimer& RefreshTimer() { return FRefreshTimer; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormCreate();
    TSkProgressBar* Bar() const;
    TSkLabel* Label() const;

    std::unique_ptr<TSkStract> FEngine;
    QTimer FRefreshTimer;
};

// A blank skinned window into which any description file is built.
class TfrmFORM : public TSkForm {
    Q_OBJECT
public:
    using TSkForm::TSkForm;
};
