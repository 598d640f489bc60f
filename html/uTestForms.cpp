#include "html/uTestForms.h"

#include "html/uHtmlViewer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void ReadTestControls(THtmlViewer& view,
                      std::function<void(const std::vector<TFormControl>&)> done) {
    view.ReadFormControls(std::move(done));
}

void FillTestControls(THtmlViewer& view, const std::vector<TControlFill>& fills,
                      std::function<void()> done) {
    QJsonArray a;
    for (const TControlFill& f : fills)
        a << QJsonObject{
            {"index", f.Index}, {"id", f.Id}, {"checked", f.Checked}, {"text", f.Text}};
    const QString json = QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    view.WhenLoaded([&view, json, done] {
        view.RunHelperScript(QStringLiteral("window.__course ? __course.fillAt(%1) : 0").arg(json),
                             [done](const QVariant&) {
                                 if (done)
                                     done();
                             });
    });
}
