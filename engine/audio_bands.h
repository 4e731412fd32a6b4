// The audio thread's own copy of the current program's bands, for the blocks in which a control
// thread holds the bank.
//
// A block whose start finds the bank free filters the bank's current program itself and then
// keeps a copy of its bands. A block that finds the bank held filters that copy instead: the
// program as the last block left it, never half of a change. When the audio thread next holds
// the bank it first gives back the history that those blocks advanced, except for the bands
// that were designed meanwhile (their design cleared it), and then runs on the bank again with
// every change made meanwhile, in the order it was made. So each block runs on one consistent
// program, the old one or the new one, and the bank shows the history as audio left it. Before
// the audio thread has ever held the bank there is no program to run on, and such a block
// passes the audio through unchanged.
#pragma once

#include <cstring>

#include "engine/cascade.h"

class AudioBands {
  public:
    AudioBands() {
        for (EqBand& band : copy)
            makePassThrough(band);
    }

    // The caller holds the bank lock. Brings `bank` (the current program's bands) up to the
    // history the copy advanced, leaving out the bands designed since the last block that held
    // it, and answers the bands to filter.
    EqBand* rejoin(EqBand* bank, UsableBands designedMeanwhile) noexcept {
        changedInBank |= designedMeanwhile;
        if (ahead) {
            for (int b = 0; b < kBandCount; ++b) {
                if (designedMeanwhile & (1u << b)) continue;
                bank[b].left = copy[b].left;
                bank[b].right = copy[b].right;
            }
            ahead = false;
        }
        return bank;
    }

    // For a block that filters the bank: where it writes each band's history a second time,
    // so that the copy follows the bank without a copy of all the bands after every block.
    EqBand* historyMirror() noexcept { return copy; }

    // The caller holds the bank lock and has filtered `bank`, mirroring its history: the copy
    // takes whole the bands that differ in more than that, those designed since the last
    // block that held the bank (all of them before the first).
    void keep(const EqBand* bank, UsableBands usableInBank) noexcept {
        for (int b = 0; b < kBandCount; ++b)
            if (!kept || (changedInBank & (1u << b))) copy[b] = bank[b];
        changedInBank = 0;
        usable = usableInBank;
        kept = true;
    }

    // For a block that runs without the bank.
    EqBand* bandsWithoutBank() noexcept {
        ahead = kept;
        return copy;
    }
    UsableBands usableWithoutBank() const noexcept { return usable; }

  private:
    EqBand copy[kBandCount];
    UsableBands usable = 0; // no band acts before the first copy
    bool kept = false;
    bool ahead = false;            // blocks ran on the copy since the bank last had its history
    UsableBands changedInBank = 0; // designed since the last keep
};
