#ifndef YULE_PLATFORM_PORTABLE_TRIG_H_
#define YULE_PLATFORM_PORTABLE_TRIG_H_

namespace yule {

// Sine and cosine rounded to the nearest double, from additions and
// multiplications alone. The C libraries differ in the last bit (glibc and
// the browser build's musl disagree on one angle in fifteen), and a scene
// that rounds a coordinate can then draw a pixel elsewhere; these give every
// host the same bits. Beyond |x| = 1e6 (and for NaN and infinities) they
// are the C library's.
double PortableSin(double x);
double PortableCos(double x);

}  // namespace yule

#endif  // YULE_PLATFORM_PORTABLE_TRIG_H_
