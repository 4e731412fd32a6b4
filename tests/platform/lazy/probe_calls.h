// Calls into the probe library, from an archive whose calls are made lazy.
#pragma once

#include <string>

double mixThroughProbe(int first);
std::string formatThroughProbe(int whole, double fraction, const char* word, double negative);
