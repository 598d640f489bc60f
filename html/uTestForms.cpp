#include "html/uTestForms.h"

#include "html/uHtmlViewer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

TFormControl toTutor(const RFormControl& r) {
    TFormControl c;
    c.Id = r.Id;
    c.Name = r.Name;
    c.Checked = r.Checked;
    c.Need = r.Need;
    c.Separ = r.Separ;
    c.TestType = r.TestType;
    if (r.Kind == u"radio") {
        c.kind = TFormControl::Kind::Radio;
        c.Value = r.Value;
    } else if (r.Kind == u"checkbox") {
        c.kind = TFormControl::Kind::CheckBox;
        c.Value = r.Value;
    } else if (r.Kind == u"select") {
        c.kind = TFormControl::Kind::Select;
        if (!r.Selected.isEmpty()) {
            c.Text = r.Options.value(r.Selected.first());
            c.Value = r.OptionValues.value(r.Selected.first());
        }
    } else if (r.Kind == u"text" || r.Kind == u"textarea" || r.Kind == u"password" ||
               r.Kind == u"search") {
        c.kind = TFormControl::Kind::Text;
        c.Text = r.Text;
        c.Value = r.Text;
    } else {
        c.kind = TFormControl::Kind::Other;
        c.Value = r.Value;
    }
    return c;
}

} // namespace

void ReadTestControls(THtmlViewer& view,
                      std::function<void(const std::vector<TFormControl>&)> done) {
    view.ReadFormControls([done](const TFormControls& read) {
        std::vector<TFormControl> out;
        out.reserve(size_t(read.size()));
        for (const RFormControl& r : read)
            out.push_back(toTutor(r));
        done(out);
    });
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
