#pragma once
// Integer sums that stop at the ends of `int` instead of wrapping: counts, gold, stars and
// scores read from files are not trusted to stay small, and a wrapped sum turns a large count
// into a negative one.
#include <climits>

// a + b, held to INT_MIN..INT_MAX.
inline int addSaturating(int a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(static_cast<long long>(a), b, &sum)) return b < 0 ? INT_MIN : INT_MAX;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// `value` held to INT_MIN..INT_MAX.
inline int toIntSaturating(long long value) { return addSaturating(0, value); }
