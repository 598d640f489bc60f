#pragma once
// ResamplePicture: the whole of one picture resampled into the whole of another, with
// a linear (bilinear) filter over 32-bit pixels.

#include <QImage>

enum class TStretchFilter { Linear };

// `destination` keeps its size; its pixels become `source` resampled to that size (an
// opaque copy). A null source or an empty destination changes nothing.
void ResamplePicture(const QImage& source, QImage& destination,
                     TStretchFilter filter = TStretchFilter::Linear);
