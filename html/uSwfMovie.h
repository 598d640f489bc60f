#pragma once
// Flash movies as bytes: what their header says, and the frame helper the flash control
// puts into a movie before the emulator plays it.
//
// The emulator's page interface can play, pause and count frames, but it cannot tell or
// set the frame a movie is on. The frame helper is a few ActionScript 1/2 byte codes put at
// the start of the movie's first frame: it offers the page the calls __crsFrame() (the
// current frame, 1-based), __crsTotal(), __crsGo(n) (go to frame n, 1-based, and stop),
// __crsPlay(), __crsStop() and __crsLoop(flag) through the movie's external interface, and
// stops the movie on its last frame unless looping is on. Only movies of the first
// ActionScript kind (version 6 or later, uncompressed or zlib-compressed) can carry it;
// the others play without frame control.

#include <QByteArray>

namespace swfmovie {

struct RSwfInfo {
    bool Valid = false;
    char Signature = 0; // 'F' plain, 'C' zlib, 'Z' lzma
    int Version = 0;
    int Width = 0, Height = 0; // pixels
    double FrameRate = 0;
    int FrameCount = 0;
    bool ActionScript3 = false;
};

// The header of a movie; Valid is false for anything that is not a readable movie.
RSwfInfo ReadInfo(const QByteArray& bytes);

// The movie, uncompressed, with the frame helper at the start of its first frame; the
// bytes as given, and `added` false, when it cannot carry one.
QByteArray WithFrameHelper(const QByteArray& bytes, bool* added = nullptr);

// The helper's DoAction tag (header included) for a movie of that version.
QByteArray FrameHelperTag(int version);

// Limit on a compressed movie's stated size, so a damaged header cannot ask for gigabytes.
inline constexpr qint64 kMaxMovieBytes = 512LL * 1024 * 1024;

} // namespace swfmovie
