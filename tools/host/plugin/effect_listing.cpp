/*
 * Prints a plain-text report of a loaded effect in three sections. Identity comes from the effect
 * record and from text and number queries through the dispatcher. The program list stars the
 * current program. Each parameter line gives the name, the shown value with its unit, and the
 * normalised value. Every section queries the effect live, so the report shows its state at the
 * time of printing.
 */
#include "tools/host/plugin/effect_listing.h"

#include <cstdio>
#include <iomanip>
#include <iterator>
#include <string>

#include "host/opcodes.h"
#include "tools/host/presets/fx_preset.h"

namespace {
std::string hex(uint32_t value) {
    char text[16];
    // Eight zero-padded upper-case hex digits: 1 prints as 0x00000001.
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string flagNames(int32_t flags) {
    static const struct {
        int32_t bit;
        const char* name;
    } known[] = {{kFlagHasEditor, "editor"},
                 {kFlagCanReplace, "replacing"},
                 {kFlagProgramChunks, "program-chunks"},
                 {kFlagIsInstrument, "instrument"},
                 {kFlagCanDoubleReplace, "double-replacing"}};
    std::string names;
    for (const auto& flag : known) {
        if (!(flags & flag.bit)) continue;
        // Names follow the table's order, not the bit order, and are joined by commas. With no
        // known bit set the result is "none". Bits missing from the table get no name but still
        // appear in the hex value printed beside it.
        names += names.empty() ? "" : ", ";
        names += flag.name;
    }
    return names.empty() ? "none" : names;
}

std::string categoryName(intptr_t category) {
    static const char* names[] = {"unknown",     "effect",      "instrument",  "analysis",
                                  "mastering",   "spatialiser", "room effect", "surround",
                                  "restoration", "offline",     "shell",       "generator"};
    // The category indexes the table directly; negative numbers or numbers past its end print as
    // "other".
    if (category >= 0 && category < intptr_t(std::size(names))) return names[category];
    return "other";
}

void printIdentity(EffectInstance& effect, std::ostream& out) {
    const EffectRecord& record = effect.record();
    // Asked for once and used for both the number and its name.
    const intptr_t category = effect.dispatch(opcode::kGetPlugCategory);
    out << "Effect\n"
        << "  name            " << effect.text(opcode::kGetEffectName) << '\n'
        << "  vendor          " << effect.text(opcode::kGetVendorString) << '\n'
        << "  product         " << effect.text(opcode::kGetProductString) << '\n'
        << "  vendor version  " << effect.dispatch(opcode::kGetVendorVersion) << '\n'
        << "  unique id       " << fourCharacterText(record.uniqueId) << " ("
        << hex(uint32_t(record.uniqueId)) << ")\n"
        << "  version         " << record.version << '\n'
        << "  category        " << category << " (" << categoryName(category) << ")\n"
        << "  programs        " << record.programCount << '\n'
        << "  parameters      " << record.parameterCount << '\n'
        << "  inputs          " << record.inputCount << '\n'
        << "  outputs         " << record.outputCount << '\n'
        << "  flags           " << hex(uint32_t(record.flags)) << " (" << flagNames(record.flags)
        << ")\n"
        << "  initial delay   " << record.initialDelay << '\n';
}

void printPrograms(EffectInstance& effect, std::ostream& out) {
    // Read once before the loop; the star marks the program that was current when the listing
    // began.
    const int32_t current = effect.currentProgram();
    out << "Programs\n";
    for (int32_t program = 0; program < effect.programCount(); ++program) {
        out << (program == current ? "  * " : "    ") << std::setw(2) << program << "  "
            << effect.programName(program) << '\n';
    }
}

void printParameters(EffectInstance& effect, std::ostream& out) {
    out << "Parameters\n";
    for (int32_t index = 0; index < effect.parameterCount(); ++index) {
        // Value and unit are joined by a space even when the unit is empty.
        const std::string value = effect.parameterText(index) + " " + effect.parameterUnit(index);
        char normalised[32];
        std::snprintf(normalised, sizeof normalised, "%.6f", double(effect.parameter(index)));
        // std::left stays on the stream until std::right, so the name and value columns are padded
        // to 22 and 12 characters. A longer entry widens its row rather than being cut.
        out << "  " << std::setw(2) << index << "  " << std::left << std::setw(22)
            << effect.parameterName(index) << std::setw(12) << value << std::right
            << "  (normalised " << normalised << ")\n";
    }
}
} // namespace

void printEffectListing(EffectInstance& effect, std::ostream& out) {
    printIdentity(effect, out);
    printPrograms(effect, out);
    printParameters(effect, out);
}
