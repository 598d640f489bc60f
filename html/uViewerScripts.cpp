/*
 * Builds the JavaScript texts that the viewer runs in its pages. The helper reports link clicks,
 * hovers and the finished load to courseBridge over a web channel, and holds such calls in a queue
 * until the channel has connected. It also puts window.__course in place, whose methods scroll,
 * select, and read or fill form controls when asked. The line that turns selection off calls into
 * that object, so it has to run after the helper; the scroll-bar script stands alone and keeps its
 * sheet in window.__courseBars.
 */
#include "html/uViewerScripts.h"

#include <QFile>
#include <QStringList>

namespace viewerscripts {

namespace {

// Runs in the application world: course pages' own scripts never see it. Link clicks are
// captured before the page handles them, reported with the target as written and kept
// from navigating; form submission never navigates either.
const char kHelper[] = R"JS(
(function () {
  'use strict';
  var bridge = null, queue = [];
  new QWebChannel(qt.webChannelTransport, function (ch) {
    bridge = ch.objects.courseBridge;
    queue.forEach(function (f) { f(); });
    queue = [];
  });
  function send(f) { if (bridge) f(); else queue.push(f); }
  function linkOf(t) {
    while (t && t.nodeType !== 1) t = t.parentNode;
    return t && t.closest ? t.closest('a[href],area[href]') : null;
  }
  document.addEventListener('click', function (e) {
    var a = linkOf(e.target);
    if (!a) return;
    e.preventDefault();
    if (e.button !== 0) return;
    var href = a.getAttribute('href');
    send(function () { bridge.linkClicked(href); });
  }, true);
  // The link under the pointer, as written ('' when the pointer leaves links).
  var hovered = null;
  function hover(href) {
    if (href === hovered) return;
    hovered = href;
    send(function () { bridge.linkHovered(href === null ? '' : href); });
  }
  document.addEventListener('mouseover', function (e) {
    var a = linkOf(e.target);
    hover(a ? a.getAttribute('href') : null);
  }, true);
  document.addEventListener('mouseout', function (e) {
    if (!e.relatedTarget) hover(null);
  }, true);
  document.addEventListener('auxclick', function (e) {
    if (linkOf(e.target)) e.preventDefault();
  }, true);
  document.addEventListener('submit', function (e) { e.preventDefault(); }, true);
  var noSelect = false, noSelectSheet = null;
  document.addEventListener('dragstart', function (e) {
    if (noSelect) e.preventDefault();
  }, true);

  function anchorElement(name) {
    var el = document.getElementById(name);
    if (el) return el;
    var named = document.getElementsByName(name);
    if (named.length) return named[0];
    var low = String(name).toLowerCase();
    var all = document.querySelectorAll('a[name],[id]');
    for (var i = 0; i < all.length; ++i) {
      var n = all[i].getAttribute('name') || all[i].id || '';
      if (n.toLowerCase() === low) return all[i];
    }
    return null;
  }
  function root() { return document.scrollingElement || document.documentElement; }
  function state(extra) {
    var r = root();
    var s = {
      title: document.title || '',
      x: window.scrollX, y: window.scrollY,
      w: r ? r.scrollWidth : 0, h: r ? r.scrollHeight : 0,
      iw: window.innerWidth, ih: window.innerHeight
    };
    if (extra) for (var k in extra) s[k] = extra[k];
    return s;
  }
  function attr(el, n) { var v = el.getAttribute(n); return v === null ? '' : v; }

  // The after-load step at the document's own load event, with what the view gave for it.
  // A step the view has asked for meanwhile has been done: a late one would undo scrolls.
  var stepDone = false;
  window.addEventListener('load', function () {
    send(function () {
      if (stepDone) return;
      var p = bridge.pending || {};
      var s = window.__course.afterLoad(p.anchor || '', p.restore, !!p.noSelect);
      bridge.loaded(p.serial, s);
    });
  });

  window.__course = {
    scrollToAnchor: function (name) {
      var el = anchorElement(name);
      if (el) el.scrollIntoView(true);
      return state({ found: !!el });
    },
    scrollTo: function (x, y) { window.scrollTo(x, y); return state(); },
    state: function () { return state(); },
    // An adopted sheet: it can be there from the document's creation, so a long page is
    // never styled a second time for it after its load.
    setNoSelect: function (on) {
      noSelect = !!on;
      if (!noSelectSheet) {
        noSelectSheet = new CSSStyleSheet();
        noSelectSheet.replaceSync(
          '*{-webkit-user-select:none!important;user-select:none!important}');
      }
      var sheets = document.adoptedStyleSheets;
      if ((sheets.indexOf(noSelectSheet) >= 0) === noSelect) return;
      sheets = sheets.filter(function (x) { return x !== noSelectSheet; });
      if (noSelect) sheets.push(noSelectSheet);
      document.adoptedStyleSheets = sheets;
    },
    afterLoad: function (anchor, restore, noSel) {
      stepDone = true;
      this.setNoSelect(noSel);
      var found = false;
      if (anchor) {
        var el = anchorElement(anchor);
        if (el) { el.scrollIntoView(true); found = true; }
      }
      if (!found) window.scrollTo(0, restore > 0 ? restore : 0);
      return state({ found: found });
    },
    text: function () { return document.body ? document.body.innerText : ''; },
    selectAll: function () {
      if (!document.body) return;
      var r = document.createRange();
      r.selectNodeContents(document.body);
      var s = window.getSelection();
      s.removeAllRanges();
      s.addRange(r);
    },
    selection: function () {
      var s = window.getSelection();
      if (!s || s.rangeCount === 0 || s.isCollapsed) return null;
      var box = document.createElement('div');
      for (var i = 0; i < s.rangeCount; ++i) box.appendChild(s.getRangeAt(i).cloneContents());
      return { text: s.toString(), html: box.innerHTML };
    },
    controls: function () {
      return Array.prototype.slice.call(document.querySelectorAll('input,select,textarea'));
    },
    readForms: function () {
      return this.controls().map(function (el) {
        var tag = el.tagName.toLowerCase();
        var c = {
          kind: tag === 'input' ? (attr(el, 'type') || 'text').toLowerCase() : tag,
          id: el.id || '', name: attr(el, 'name'), value: attr(el, 'value'),
          checked: !!el.checked, selected: [], options: [], optionValues: [], text: '',
          need: attr(el, 'need'), separ: attr(el, 'separ'), testtype: attr(el, 'testtype'),
          attributes: {}
        };
        for (var i = 0; i < el.attributes.length; ++i)
          c.attributes[el.attributes[i].name.toLowerCase()] = el.attributes[i].value;
        if (tag === 'select') {
          for (var j = 0; j < el.options.length; ++j) {
            c.options.push(el.options[j].text);
            c.optionValues.push(el.options[j].value);
            if (el.options[j].selected) c.selected.push(j);
          }
        } else {
          c.text = el.value;
        }
        return c;
      });
    },
    fillForms: function (states) {
      var els = this.controls();
      for (var i = 0; i < states.length && i < els.length; ++i) {
        var el = els[i], s = states[i], tag = el.tagName.toLowerCase();
        if (tag === 'select') {
          for (var j = 0; j < el.options.length; ++j)
            el.options[j].selected = s.selected.indexOf(j) >= 0;
        } else if (el.type === 'radio' || el.type === 'checkbox') {
          el.checked = !!s.checked;
        } else {
          el.value = s.text;
        }
      }
      return els.length;
    },
    // Fills addressed by position in the page's controls; a fill whose id differs from the
    // control's is skipped.
    fillAt: function (fills) {
      var els = this.controls();
      fills.forEach(function (f) {
        var el = els[f.index];
        if (!el || (f.id && el.id !== f.id)) return;
        var tag = el.tagName.toLowerCase();
        if (tag === 'select') {
          for (var j = 0; j < el.options.length; ++j)
            if (el.options[j].text.trim() === String(f.text).trim()) { el.selectedIndex = j; break; }
        } else if (el.type === 'radio' || el.type === 'checkbox') {
          el.checked = !!f.checked;
        } else {
          el.value = f.text;
        }
      });
      return els.length;
    }
  };
})();
)JS";

// The engine keeps its own scroll bars, so that a page taller or wider than the view leaves
// room for the skinned bars in its one layout; this sheet makes them invisible. The
// viewport's bars are styled by the body's or the root's rules, so both hold the room; other
// boxes (and frames) scroll without bars, as every bar was hidden before, but form controls.
// Important, so a page's own bar styles cannot show.
const char kBarsScript[] = R"JS(
(function () {
  var css = window === window.top ? %1 : %2;
  var sheet = window.__courseBars;
  if (!sheet) {
    sheet = window.__courseBars = new CSSStyleSheet();
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  }
  if (sheet.__css !== css) { sheet.replaceSync(css); sheet.__css = css; }
})();
)JS";

// Fixed notation with three decimals and a point in any locale, so fractional sizes stay valid
// CSS: 12.5 gives "12.500px" and 0 gives "0.000px".
QString cssLength(double px) {
    return QString::number(px, 'f', 3) + QStringLiteral("px");
}

// Form controls keep their own bars, as text boxes and lists do (a drop-down's open list
// also takes its bar's style from its select); the root's rules outweigh the others.
QString barsSheet(double vertical, double horizontal) {
    // Seven names, each used twice below, make a list of fourteen selectors. A part left out here
    // could keep a background, border or shadow and show in the room held for the bars.
    const QStringList parts = QStringLiteral("scrollbar,scrollbar-thumb,scrollbar-track,"
                                             "scrollbar-track-piece,scrollbar-button,"
                                             "scrollbar-corner,resizer")
                                  .split(u',');
    QStringList rootParts;
    for (const QString& part : parts)
        rootParts << QStringLiteral(":root::-webkit-") + part
                  << QStringLiteral(":root>body::-webkit-") + part;
    // The first rule also matches the root and the body and would set their bars to 0. It counts
    // only two type names and a pseudo-element, though, while :root counts as a class, so the
    // second rule wins even with both important. The third clears the paint of those bars and
    // leaves their size alone.
    return QStringLiteral(":not(select):not(textarea)::-webkit-scrollbar"
                          "{width:0!important;height:0!important}"
                          ":root::-webkit-scrollbar,:root>body::-webkit-scrollbar"
                          "{width:%1!important;height:%2!important}"
                          "%3{background:transparent!important;border:0!important;"
                          "box-shadow:none!important}")
        .arg(cssLength(vertical), cssLength(horizontal), rootParts.join(u','));
}

// The sheet holds no quotes or backslashes.
QString jsLiteral(const QString& css) {
    // Nothing is escaped here: a single quote, backslash or line break in the sheet would break
    // the literal and with it the whole script, so text added to barsSheet must do without them.
    return u'\'' + css + u'\'';
}

} // namespace

// Both sheets are written into the script and the page picks: the top window takes the first, a
// frame the second. BarsSource(12, 10) gives the top document's bars 12.000px and 10.000px, and
// those in frames 0.000px. Run again in the same document, it finds its sheet and replaces the
// text instead of adopting another; an unchanged text is not set again.
QString BarsSource(double vertical, double horizontal) {
    // Both texts go in with one arg() call, in a single pass, so nothing in the first sheet can be
    // taken for the second marker.
    return QString::fromLatin1(kBarsScript)
        .arg(jsLiteral(barsSheet(vertical, horizontal)), jsLiteral(barsSheet(0, 0)));
}

// The result must run before the page's load event, which the helper waits for to do the first
// scroll. afterLoad goes to the pending anchor if the page has it, else to the height to restore:
// with an unknown anchor and restore at 340 it scrolls to 340 and reports found as false. A
// missing or negative restore means the top. If afterLoad has already been called by then,
// bridge.loaded is not called.
QString HelperSource() {
    // Qt WebChannel's own client script, kept in its resources; it defines the QWebChannel class
    // that the helper constructs.
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString js;
    if (channel.open(QIODevice::ReadOnly))
        js = QString::fromUtf8(channel.readAll());
    // The client goes first because the helper constructs QWebChannel while it is being evaluated.
    // Form controls are addressed by their place among the input, select and textarea elements in
    // document order, and readForms, fillForms and fillAt share that list, so an index stays good
    // only while the page adds or removes no control before it.
    return js + QString::fromUtf8(kHelper);
}

// Does nothing where the helper has not run. The setting lasts until afterLoad, which sets
// selection again from the flag it is given; with the same flag the sheet is found in place and
// the adopted list is not touched.
QString NoSelectAtCreationSource() {
    return QStringLiteral("window.__course && window.__course.setNoSelect(true);");
}

} // namespace viewerscripts
