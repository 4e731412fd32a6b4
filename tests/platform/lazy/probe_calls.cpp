/*
 * Calls the probe library's two C functions, declared here by hand with C linkage. One forwards
 * seventeen mixed int and double arguments; the other passes values through a variadic formatter
 * into a 64-byte buffer returned as a string.
 */
#include "tests/platform/lazy/probe_calls.h"

extern "C" {
double lazy_probe_mix(int a, double b, int c, double d, int e, double f, int g, double h, int i,
                      double j, int k, double l, int m, double n, double o, double p, double q);
int lazy_probe_format(char* out, unsigned long size, const char* format, ...);
}

double mixThroughProbe(int first) {
    return lazy_probe_mix(first, 0.5, 3, 0.25, 5, 0.125, 7, 1.5, 9, 2.5, 11, 3.5, 13, 4.5, 5.5, 6.5,
                          7.5);
}

std::string formatThroughProbe(int whole, double fraction, const char* word, double negative) {
    char text[64];
    lazy_probe_format(text, sizeof text, "%d %.3f %s %.1f", whole, fraction, word, negative);
    return text;
}
