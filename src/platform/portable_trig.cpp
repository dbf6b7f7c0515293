#include "platform/portable_trig.h"

#include <cmath>

namespace yule {
namespace {

// A number as an unevaluated sum hi + lo, |lo| <= half an ulp of hi: about
// 106 bits, enough that rounding hi + lo gives the correctly rounded result.
struct Dd {
  double hi;
  double lo;
};

Dd TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

Dd QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product, without relying on a fused multiply-add.
Dd TwoProd(double a, double b) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double ta = kSplit * a;
  const double a_hi = ta - (ta - a);
  const double a_lo = a - a_hi;
  const double tb = kSplit * b;
  const double b_hi = tb - (tb - b);
  const double b_lo = b - b_hi;
  return {p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

Dd Add(Dd a, Dd b) {
  Dd s = TwoSum(a.hi, b.hi);
  const Dd t = TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = QuickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return QuickTwoSum(s.hi, s.lo);
}

Dd Mul(Dd a, Dd b) {
  Dd p = TwoProd(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return QuickTwoSum(p.hi, p.lo);
}

Dd MulDouble(Dd a, double b) {
  Dd p = TwoProd(a.hi, b);
  p.lo += a.lo * b;
  return QuickTwoSum(p.hi, p.lo);
}

// pi/2 in four parts; the first three have 33 significant bits, so that k
// times each is exact for |k| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2ep-69;
constexpr double kHalfPi4 = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0.63661977236758134308;

// x = k * pi/2 + r with |r| <= about pi/4.
Dd Reduce(double x, int* quadrant) {
  const double k = std::nearbyint(x * kTwoOverPi);
  Dd r = TwoSum(x, -k * kHalfPi1);
  r = Add(r, TwoProd(-k, kHalfPi2));
  r = Add(r, TwoProd(-k, kHalfPi3));
  r = Add(r, TwoProd(-k, kHalfPi4));
  const long long q = static_cast<long long>(k) % 4;
  *quadrant = static_cast<int>(q < 0 ? q + 4 : q);
  return r;
}

// sum of (-1)^n r^(2n + first) / (2n + first)! for first 1 (sine) or 0
// (cosine), to well below 2^-106 for |r| <= pi/4.
Dd Series(Dd r, int first) {
  const Dd r2 = Mul(r, r);
  Dd term = first == 1 ? r : Dd{1.0, 0.0};
  Dd sum = term;
  for (int n = first + 2; n <= 31; n += 2) {
    term = Mul(term, r2);
    const double divisor = -static_cast<double>(n) * (n - 1);
    Dd quotient{term.hi / divisor, 0.0};
    // One correction step makes the quotient double-double exact enough.
    const Dd back = MulDouble(quotient, divisor);
    quotient.lo = ((term.hi - back.hi) - back.lo + term.lo) / divisor;
    term = QuickTwoSum(quotient.hi, quotient.lo);
    sum = Add(sum, term);
  }
  return sum;
}

double Round(Dd value) { return value.hi + value.lo; }

Dd Negate(Dd value) { return {-value.hi, -value.lo}; }

}  // namespace

// Past this, the reduction's three parts of pi/2 no longer multiply exactly;
// the C library's answer is as good as any there (and NaN stays NaN).
constexpr double kLargest = 1e6;

double PortableSin(double x) {
  if (!(std::fabs(x) <= kLargest)) return std::sin(x);
  int quadrant = 0;
  const Dd r = Reduce(x, &quadrant);
  switch (quadrant) {
    case 0:
      return Round(Series(r, 1));
    case 1:
      return Round(Series(r, 0));
    case 2:
      return Round(Negate(Series(r, 1)));
    default:
      return Round(Negate(Series(r, 0)));
  }
}

double PortableCos(double x) {
  if (!(std::fabs(x) <= kLargest)) return std::cos(x);
  int quadrant = 0;
  const Dd r = Reduce(x, &quadrant);
  switch (quadrant) {
    case 0:
      return Round(Series(r, 0));
    case 1:
      return Round(Negate(Series(r, 1)));
    case 2:
      return Round(Negate(Series(r, 0)));
    default:
      return Round(Series(r, 1));
  }
}

}  // namespace yule
