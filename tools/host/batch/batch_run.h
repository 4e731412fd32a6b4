// A batch: many audio files into a folder, processed by several jobs at once.
//
// Before anything runs the batch is planned (batch_plan.h) and every input is opened once, for
// the progress bar's total and to report unreadable files early. Then one effect, created and
// set up as for a single file at the first readable input's sample rate, gives the listing, the
// presets, chunks, plot and editor picture, which are placed at once. Then the jobs take the
// files, longest first, each file through an effect of its own, created through the entry point
// and set up exactly as a run on that file alone sets it up, so each output holds the same bytes
// as that run's. Each job reads, processes and writes on three threads (audio_pipeline.h).
//
// An output is written whole or not at all, and placed by the main thread as soon as its file
// is done: SIGINT, SIGTERM and SIGHUP reach only the main thread and, between placings, end the
// run leaving the files done so far and nothing of the others. A file that fails is reported on
// stderr by name with its cause, and the other files go on.
#pragma once

#include "tools/host/run/host_options.h"

// Throws HostError when the batch cannot start, or at its end when any file failed.
void runBatch(const HostOptions& options);
