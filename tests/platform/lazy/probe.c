/* A library for the lazy-loading tests: functions whose results show whether every argument
   arrived, in registers and on the stack, and a variadic one. */
#include <stdarg.h>
#include <stdio.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

PROBE_EXPORT double lazy_probe_mix(int a, double b, int c, double d, int e, double f, int g,
                                   double h, int i, double j, int k, double l, int m, double n,
                                   double o, double p, double q) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k +
           12 * l + 13 * m + 14 * n + 15 * o + 16 * p + 17 * q;
}

PROBE_EXPORT int lazy_probe_format(char* out, unsigned long size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(out, size, format, arguments);
    va_end(arguments);
    return length;
}
