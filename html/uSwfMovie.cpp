#include "html/uSwfMovie.h"

#include <QtEndian>
#include <initializer_list>

namespace swfmovie {

namespace {

// The movie's bytes after the 8-byte header, uncompressed; empty when unreadable.
QByteArray body(const QByteArray& bytes, char signature) {
    if (signature == 'F')
        return bytes.mid(8);
    if (signature != 'C')
        return {};
    const quint32 total = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (total < 8 || total > kMaxMovieBytes)
        return {};
    // qUncompress wants the expected size in front, big-endian.
    QByteArray z(4, '\0');
    qToBigEndian<quint32>(total - 8, z.data());
    z += bytes.mid(8);
    return qUncompress(z);
}

// Where the tags begin in a body: after the frame rectangle, the rate and the count.
int tagsStart(const QByteArray& b) {
    if (b.isEmpty())
        return -1;
    const int nbits = quint8(b[0]) >> 3;
    const int rectBytes = (5 + 4 * nbits + 7) / 8;
    const int start = rectBytes + 4;
    return start <= b.size() ? start : -1;
}

// A signed field of `n` bits at bit `pos` of the body.
int signedBits(const QByteArray& b, int pos, int n) {
    qint64 v = 0;
    for (int i = 0; i < n; ++i, ++pos)
        v = (v << 1) | ((quint8(b[pos / 8]) >> (7 - pos % 8)) & 1);
    if (n > 0 && (v & (qint64(1) << (n - 1))))
        v -= qint64(1) << n;
    return int(v);
}

struct RTag {
    int Code = -1;
    int Start = 0; // of its header
    int Data = 0;  // of its contents
    int Length = 0;
};

// The tag at `pos`, or Code -1 when the body ends or lies about a length.
RTag readTag(const QByteArray& b, int pos) {
    RTag t;
    if (pos + 2 > b.size())
        return t;
    const quint16 head = qFromLittleEndian<quint16>(b.constData() + pos);
    int len = head & 0x3F;
    int data = pos + 2;
    if (len == 0x3F) {
        if (pos + 6 > b.size())
            return t;
        const quint32 l = qFromLittleEndian<quint32>(b.constData() + pos + 2);
        if (l > quint32(b.size()))
            return t;
        len = int(l);
        data = pos + 6;
    }
    if (qint64(data) + len > b.size())
        return t;
    t.Code = head >> 6;
    t.Start = pos;
    t.Data = data;
    t.Length = len;
    return t;
}

// --- a few ActionScript 1/2 byte codes ---------------------------------------------------

class TActions {
public:
    QByteArray Code;

    void Op(quint8 op) { Code += char(op); }
    void Record(quint8 op, const QByteArray& data) {
        Code += char(op);
        char len[2];
        qToLittleEndian<quint16>(quint16(data.size()), len);
        Code += QByteArray(len, 2) + data;
    }
    void Str(const char* s) { Record(0x96, QByteArray(1, '\0') + QByteArray(s) + '\0'); }
    void Int(int v) {
        char d[5] = {7};
        qToLittleEndian<qint32>(v, d + 1);
        Record(0x96, QByteArray(d, 5));
    }
    void Null() { Record(0x96, QByteArray(1, '\x02')); }
    void GetVariable() { Op(0x1C); }
    void GetMember() { Op(0x4E); }
    void SetMember() { Op(0x4F); }
    void DefineLocal() { Op(0x3C); }
    void CallMethod() { Op(0x52); }
    void CallFunction() { Op(0x3D); }
    void Pop() { Op(0x17); }
    void Return() { Op(0x3E); }
    void Not() { Op(0x12); }
    void Equals() { Op(0x49); }
    // A jump over the `skipped` bytes that follow, taken when the top of the stack is true.
    void IfSkip(int skipped) {
        char d[2];
        qToLittleEndian<qint16>(qint16(skipped), d);
        Record(0x9D, QByteArray(d, 2));
    }
    // An anonymous function left on the stack.
    void Function(std::initializer_list<const char*> params, const QByteArray& body) {
        QByteArray d(1, '\0'); // no name
        char n[2];
        qToLittleEndian<quint16>(quint16(params.size()), n);
        d += QByteArray(n, 2);
        for (const char* p : params)
            d += QByteArray(p) + '\0';
        qToLittleEndian<quint16>(quint16(body.size()), n);
        d += QByteArray(n, 2);
        Record(0x9B, d);
        Code += body;
    }
    // path: "_level0" or "_global", then members
    void Get(const char* var, const char* member = nullptr) {
        Str(var);
        GetVariable();
        if (member) {
            Str(member);
            GetMember();
        }
    }
    // _level0.<method>(<args already pushed>, count)
    void CallRoot(const char* method, int argc) {
        Int(argc);
        Get("_level0");
        Str(method);
        CallMethod();
    }
};

QByteArray fn(void (*build)(TActions&)) {
    TActions a;
    build(a);
    return a.Code;
}

// flash.external.ExternalInterface.addCallback(name, null, <function on the stack>)
void addCallback(TActions& a, const char* name, std::initializer_list<const char*> params,
                 const QByteArray& body) {
    a.Function(params, body);
    a.Null();
    a.Str(name);
    a.Int(3);
    a.Get("flash", "external");
    a.Str("ExternalInterface");
    a.GetMember();
    a.Str("addCallback");
    a.CallMethod();
    a.Pop();
}

// Every few milliseconds: when the frame changed to the last one and looping is off, stop.
QByteArray lastFrameStop() {
    TActions stop;
    stop.CallRoot("stop", 0);
    stop.Pop();

    TActions lastCheck; // f == total, else skip the stop
    lastCheck.Str("f");
    lastCheck.GetVariable();
    lastCheck.Get("_level0", "_totalframes");
    lastCheck.Equals();
    lastCheck.Not();
    lastCheck.IfSkip(stop.Code.size());

    TActions loopCheck; // looping on: skip the rest
    loopCheck.Get("_global", "__crsLoop");
    loopCheck.IfSkip(lastCheck.Code.size() + stop.Code.size());

    TActions remember; // _global.__crsLast = f
    remember.Get("_global");
    remember.Str("__crsLast");
    remember.Str("f");
    remember.GetVariable();
    remember.SetMember();

    const int rest =
        remember.Code.size() + loopCheck.Code.size() + lastCheck.Code.size() + stop.Code.size();
    TActions a;
    a.Str("f");
    a.Get("_level0", "_currentframe");
    a.DefineLocal();
    a.Str("f");
    a.GetVariable();
    a.Get("_global", "__crsLast");
    a.Equals();
    a.IfSkip(rest);
    return a.Code + remember.Code + loopCheck.Code + lastCheck.Code + stop.Code;
}

} // namespace

RSwfInfo ReadInfo(const QByteArray& bytes) {
    RSwfInfo info;
    if (bytes.size() < 8 || bytes[1] != 'W' || bytes[2] != 'S')
        return info;
    info.Signature = bytes[0];
    info.Version = quint8(bytes[3]);
    if (info.Signature == 'Z')
        return info; // lzma: the emulator may play it, but its header is not read here
    const QByteArray b = body(bytes, info.Signature);
    const int start = tagsStart(b);
    if (start < 0)
        return info;
    const int nbits = quint8(b[0]) >> 3;
    const int xmin = signedBits(b, 5, nbits), xmax = signedBits(b, 5 + nbits, nbits);
    const int ymin = signedBits(b, 5 + 2 * nbits, nbits),
              ymax = signedBits(b, 5 + 3 * nbits, nbits);
    info.Width = (xmax - xmin) / 20;
    info.Height = (ymax - ymin) / 20;
    info.FrameRate = qFromLittleEndian<quint16>(b.constData() + start - 4) / 256.0;
    info.FrameCount = qFromLittleEndian<quint16>(b.constData() + start - 2);
    const RTag first = readTag(b, start);
    if (first.Code == 69 && first.Length >= 1) // file attributes
        info.ActionScript3 = (quint8(b[first.Data]) & 0x08) != 0;
    info.Valid = true;
    return info;
}

QByteArray FrameHelperTag(int version) {
    TActions a;
    if (version < 8) {
        // The external interface is there for every movie but shown to version 8 and
        // later only; its flags of "version 6 / 7 / 8 / 9 / 10 and later" are cleared.
        const auto show = [&a](auto pushObject, const char* names) {
            a.Int(0x7480);
            a.Int(0);
            if (names)
                a.Str(names);
            else
                a.Null();
            pushObject();
            a.Int(4);
            a.Str("ASSetPropFlags");
            a.CallFunction();
            a.Pop();
        };
        show([&a] { a.Get("_global"); }, "flash");
        show([&a] { a.Get("flash"); }, "external");
        show([&a] { a.Get("flash", "external"); }, "ExternalInterface");
        show(
            [&a] {
                a.Get("flash", "external");
                a.Str("ExternalInterface");
                a.GetMember();
            },
            nullptr);
    }
    addCallback(a, "__crsFrame", {}, fn([](TActions& f) {
                    f.Get("_level0", "_currentframe");
                    f.Return();
                }));
    addCallback(a, "__crsTotal", {}, fn([](TActions& f) {
                    f.Get("_level0", "_totalframes");
                    f.Return();
                }));
    addCallback(a, "__crsGo", {"n"}, fn([](TActions& f) {
                    f.Str("n");
                    f.GetVariable();
                    f.CallRoot("gotoAndStop", 1);
                    f.Pop();
                }));
    addCallback(a, "__crsPlay", {}, fn([](TActions& f) {
                    f.CallRoot("play", 0);
                    f.Pop();
                }));
    addCallback(a, "__crsStop", {}, fn([](TActions& f) {
                    f.CallRoot("stop", 0);
                    f.Pop();
                }));
    addCallback(a, "__crsLoop", {"b"}, fn([](TActions& f) {
                    f.Get("_global");
                    f.Str("__crsLoop");
                    f.Str("b");
                    f.GetVariable();
                    f.SetMember();
                }));
    // setInterval(<stopper>, 10)
    a.Int(10);
    a.Function({}, lastFrameStop());
    a.Int(2);
    a.Str("setInterval");
    a.CallFunction();
    a.Pop();
    a.Op(0); // end of actions

    QByteArray tag(2, '\0');
    if (a.Code.size() < 0x3F) {
        qToLittleEndian<quint16>(quint16((12 << 6) | a.Code.size()), tag.data());
    } else {
        qToLittleEndian<quint16>(quint16((12 << 6) | 0x3F), tag.data());
        char len[4];
        qToLittleEndian<quint32>(quint32(a.Code.size()), len);
        tag += QByteArray(len, 4);
    }
    return tag + a.Code;
}

QByteArray WithFrameHelper(const QByteArray& bytes, bool* added) {
    if (added)
        *added = false;
    const RSwfInfo info = ReadInfo(bytes);
    if (!info.Valid || info.ActionScript3 || info.Version < 6)
        return bytes;
    const QByteArray b = body(bytes, info.Signature);
    const int start = tagsStart(b);
    if (start < 0)
        return bytes;
    // After the file attributes, which must stay the first tag; before everything else.
    int at = start;
    const RTag first = readTag(b, start);
    if (first.Code == 69)
        at = first.Data + first.Length;
    const QByteArray out = b.left(at) + FrameHelperTag(info.Version) + b.mid(at);
    if (qint64(out.size()) + 8 > kMaxMovieBytes)
        return bytes;
    QByteArray head = bytes.left(8);
    head[0] = 'F';
    qToLittleEndian<quint32>(quint32(out.size() + 8), head.data() + 4);
    if (added)
        *added = true;
    return head + out;
}

} // namespace swfmovie
