/*
 * Turns requests about a loaded test page into JavaScript that the viewer runs inside it: reading
 * and filling controls, giving them names a screen reader can speak, and showing messages. Except
 * for reading, which is handed straight to the viewer, each request becomes one script string with
 * its data embedded as JSON, and is queued through WhenLoaded so that it finds a finished
 * document. Nothing is kept on the C++ side. The warning and the live region exist only as page
 * elements found by fixed ids, so repeated calls reuse them.
 */
#include "html/uTestForms.h"

#include "html/uHtmlViewer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString Json(const QJsonObject& o) {
    // JSON is also a valid JavaScript literal, so quotes, backslashes and line breaks in a text
    // arrive escaped and cannot end the script early.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Runs `script`, a function of one argument, with `arg` once the page has loaded.
void RunOnPage(THtmlViewer& view, const char* script, const QJsonObject& arg,
               std::function<void()> done = {}) {
    // Both values go into one arg() call: chained calls would scan the inserted script again and
    // replace a "%2" inside it. The lambda below holds the viewer by reference, so the viewer must
    // still exist when the page finishes loading.
    const QString js = QStringLiteral("(%1)(%2)").arg(QString::fromUtf8(script), Json(arg));
    view.WhenLoaded([&view, js, done] {
        view.RunHelperScript(js, [done](const QVariant&) {
            if (done)
                done();
        });
    });
}

const char* const kNameControls = R"JS(function (a) {
  var letter = /[A-Za-z\u0400-\u04FF]/;
  function clean(s) { return (s || '').replace(/\s+/g, ' ').trim(); }
  function cut(s) { return s.length > 200 ? s.substring(0, 200) : s; }
  function named(e) {
    if (letter.test(e.getAttribute('aria-label') || '') || letter.test(e.title || ''))
      return true;
    if (e.getAttribute('aria-labelledby')) return true;
    for (var i = 0; e.labels && i < e.labels.length; ++i)
      if (letter.test(e.labels[i].textContent)) return true;
    return false;
  }
  function isControl(n) {
    return n.nodeType === 1 && /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(n.tagName);
  }
  // The text after a choice up to the next control, else the next cells of its row.
  function beside(e) {
    var s = '';
    for (var n = e.nextSibling; n && !isControl(n); n = n.nextSibling)
      s += n.textContent || '';
    s = clean(s);
    if (letter.test(s)) return s;
    var cell = e.closest('td,th');
    for (var c = cell && cell.nextElementSibling; c; c = c.nextElementSibling) {
      var t = clean(c.textContent);
      if (letter.test(t)) return t;
    }
    return '';
  }
  // The text before the control, back to the control before it, in the nearest block
  // around it that has some.
  function question(e, prev) {
    for (var p = e.parentElement; p && p !== document.documentElement; p = p.parentElement) {
      var r = document.createRange();
      if (prev && p.contains(prev)) r.setStartAfter(prev);
      else r.setStart(p, 0);
      r.setEndBefore(e);
      var t = clean(r.toString());
      if (letter.test(t)) return t;
    }
    return '';
  }
  var named_ = 0;
  var all = document.querySelectorAll('input,select,textarea');
  for (var i = 0; i < all.length; ++i) {
    var e = all[i], type = (e.type || '').toLowerCase(), prev = i > 0 ? all[i - 1] : null;
    if (type === 'hidden' || named(e)) continue;
    var name = '';
    if (type === 'radio' || type === 'checkbox') {
      // A choice that is a number alone is read with its question.
      var group = prev;
      for (var k = i - 1; group && e.name && group.name === e.name; --k)
        group = k > 0 ? all[k - 1] : null;
      var option = beside(e) || clean(e.nextSibling ? e.nextSibling.textContent : '');
      if (!letter.test(option)) {
        var cell = e.closest('td,th');
        if (!option && cell && cell.nextElementSibling) option = clean(cell.nextElementSibling.textContent);
        name = clean(question(e, group) + ' ' + option);
      } else {
        name = option;
      }
    }
    else if (type === 'button' || type === 'submit' || type === 'reset') name = clean(e.value);
    else name = question(e, prev) || beside(e);
    if (name) { e.setAttribute('aria-label', cut(name)); ++named_; }
  }
  // The view shows pictures through its own addresses: compare the paths under them.
  function path(s) {
    try { s = decodeURIComponent(s); } catch (x) {}
    return s.replace(/\\/g, '/').toLowerCase().replace(/^[a-z][a-z0-9+.-]*:\/\/[^\/]*/, '')
      .replace(/^\/?[a-z]:/, '').replace(/^\/*/, '/');
  }
  function same(src, mark) {
    return !!src && !!mark && path(src) === path(mark);
  }
  // A picture with alt="" is left out of a reader's tree, and a changed alt does not always
  // bring it back: a named copy takes its place.
  var imgs = Array.prototype.slice.call(document.images);
  for (var j = 0; j < imgs.length; ++j) {
    var src = imgs[j].getAttribute('src');
    var mark = same(src, a.right) ? a.rightName : same(src, a.wrong) ? a.wrongName : '';
    if (!mark) continue;
    var copy = imgs[j].cloneNode(false);
    copy.alt = mark;
    copy.setAttribute('role', 'img');
    copy.setAttribute('aria-label', mark);
    imgs[j].replaceWith(copy);
  }
  return named_;
})JS";

// Setting textContent also removes the link of an earlier warning, so the link must be appended
// after it. It also shows the text literally, never as markup.
const char* const kShowWarning = R"JS(function (a) {
  var d = document.getElementById('course-time-warning');
  if (!d) {
    d = document.createElement('div');
    d.id = 'course-time-warning';
    d.setAttribute('role', 'alert');
    d.style.cssText = 'position:fixed;left:0;right:0;top:0;z-index:2147483647;' +
      'padding:10px 14px;background:#FFF1C2;color:#4A3000;border-bottom:3px solid #B86E00;' +
      'font:bold 15px sans-serif;text-align:center;box-shadow:0 2px 6px rgba(0,0,0,.25)';
    (document.body || document.documentElement).appendChild(d);
  }
  d.textContent = a.text;
  if (a.link) {
    var l = document.createElement('a');
    l.href = a.target;
    l.textContent = a.link;
    l.style.cssText = 'margin-left:18px;color:#123E80;text-decoration:underline';
    d.appendChild(l);
  }
  return true;
})JS";

// Takes no parameter; the empty object RunOnPage passes is ignored. Without a warning on the page
// it does nothing.
const char* const kHideWarning = R"JS(function () {
  var d = document.getElementById('course-time-warning');
  if (d) d.remove();
  return true;
})JS";

// The region is moved off screen instead of hidden, because screen readers skip elements with
// display:none.
const char* const kAnnounce = R"JS(function (a) {
  var d = document.getElementById('course-live');
  if (!d) {
    d = document.createElement('div');
    d.id = 'course-live';
    d.setAttribute('aria-live', 'polite');
    d.setAttribute('role', 'status');
    d.style.cssText = 'position:absolute;left:-10000px;top:0;width:1px;height:1px;overflow:hidden';
    (document.body || document.documentElement).appendChild(d);
  }
  d.textContent = a.text;
  return true;
})JS";

} // namespace

void ReadTestControls(THtmlViewer& view,
                      std::function<void(const std::vector<TFormControl>&)> done) {
    // There is no WhenLoaded here, unlike in the other calls; the timing is left to the viewer.
    view.ReadFormControls(std::move(done));
}

void FillTestControls(THtmlViewer& view, const std::vector<TControlFill>& fills,
                      std::function<void()> done) {
    // The fills are serialised before returning, so the caller's vector need not outlive the call.
    // A single fill becomes, for example, [{"checked":true,"id":"q1","index":2,"text":""}].
    QJsonArray a;
    for (const TControlFill& f : fills)
        a << QJsonObject{
            {"index", f.Index}, {"id", f.Id}, {"checked", f.Checked}, {"text", f.Text}};
    const QString json = QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    view.WhenLoaded([&view, json, done] {
        // Reading __course through window gives undefined when the page lacks it, where the bare
        // name would throw; the script then yields 0.
        view.RunHelperScript(QStringLiteral("window.__course ? __course.fillAt(%1) : 0").arg(json),
                             [done](const QVariant&) {
                                 // The script's result is dropped, so done means that the script
                                 // has finished, not that any control was filled.
                                 if (done)
                                     done();
                             });
    });
}

void NameTestControls(THtmlViewer& view, const QString& rightMark, const QString& wrongMark,
                      std::function<void()> done) {
    // The two names are the Russian words for "right" and "wrong", spoken in place of the mark
    // pictures.
    RunOnPage(view, kNameControls,
              QJsonObject{{"right", rightMark},
                          {"wrong", wrongMark},
                          {"rightName", QStringLiteral("верно")},
                          {"wrongName", QStringLiteral("неверно")}},
              std::move(done));
}

void ShowTimeWarning(THtmlViewer& view, const QString& text, const QString& linkText,
                     const QString& linkTarget) {
    // An empty linkText is false in the script, so no link is made and linkTarget goes unused.
    RunOnPage(view, kShowWarning,
              QJsonObject{{"text", text}, {"link", linkText}, {"target", linkTarget}});
}

void HideTimeWarning(THtmlViewer& view) {
    RunOnPage(view, kHideWarning, {});
}

void AnnounceInPage(THtmlViewer& view, const QString& text) {
    RunOnPage(view, kAnnounce, QJsonObject{{"text", text}});
}
