// The program bank shared by effects whose programs are plain records saved as raw bytes.
// Every access to the bank's records goes through bankLock (see bank_lock.h); the one exception
// is the chunk address handed to the host, which by the interface's contract shows the live bank.
#pragma once

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "engine/bank_lock.h"
#include "host/audio_effect_x.h"

template <typename Program> class EffectBase : public AudioEffectX {
    static_assert(std::is_trivially_copyable_v<Program>, "programs are saved as raw bytes");
    static_assert(sizeof(Program::name) == 24, "a program carries a 24-byte name");

  public:
    EffectBase(HostCallback host, int32_t programCount, int32_t parameterCount)
        : AudioEffectX(host, programCount, parameterCount), programs(new Program[programCount]) {
        record.flags |= kFlagProgramChunks;
        for (int32_t i = 0; i < programCount; ++i)
            std::snprintf(programs[i].name, sizeof programs[i].name, "Init %d", i + 1);
    }
    ~EffectBase() override { delete[] programs; }

    void setProgramName(const char* text) override {
        BankGuard guard(bankLock);
        // A longer name keeps its first 23 characters rather than overrunning the record.
        copyName(programs[currentProgram].name, text);
    }

    void getProgramName(char* text) override {
        BankGuard guard(bankLock);
        const char* name = programs[currentProgram].name;
        if (std::memcmp(name, "Init", 5) == 0)
            std::sprintf(text, "%s %d", name, currentProgram + 1);
        else
            copyName(text, name);
    }

    bool getProgramNameAt(int32_t /*category*/, int32_t index, char* text) override {
        if (index < 0 || index >= programCount) return false;
        BankGuard guard(bankLock);
        copyName(text, programs[index].name);
        return true;
    }

    int32_t getChunk(void** data, bool singleProgram) override {
        BankGuard guard(bankLock);
        if (singleProgram) {
            *data = &programs[currentProgram];
            return static_cast<int32_t>(sizeof(Program));
        }
        *data = programs;
        return bankSize();
    }

    int32_t setChunk(const void* data, int32_t size, bool singleProgram) override {
        int32_t taken = 0;
        {
            BankGuard guard(bankLock);
            taken = copyChunk(data, size, singleProgram);
        }
        selectProgram(currentProgram);
        return taken;
    }

    bool getVendorName(char* text) override {
        std::strcpy(text, "Halvorn Audio");
        return true;
    }

  protected:
    // A name loaded from a chunk may fill its field without a terminator; the host gets at most
    // the field's size, terminator included, and nothing is read beyond the field.
    static void copyName(char* text, const char* name) {
        const size_t length = strnlen(name, sizeof Program::name - 1);
        std::memcpy(text, name, length);
        text[length] = '\0';
    }

    int32_t bankSize() const { return programCount * int32_t(sizeof(Program)); }

    // Copies a chunk of the right size over the current program or the whole bank, without
    // any check of its content; answers the bytes taken, 0 for any other size. The caller
    // holds bankLock.
    int32_t copyChunk(const void* data, int32_t size, bool singleProgram) {
        if (!data) return 0;
        if (singleProgram && size == int32_t(sizeof(Program))) {
            std::memcpy(static_cast<void*>(&programs[currentProgram]), data, sizeof(Program));
            return size;
        }
        if (!singleProgram && size == bankSize()) {
            std::memcpy(static_cast<void*>(programs), data, size_t(size));
            return size;
        }
        return 0;
    }

    Program* programs; // owned, programCount records
    BankLock bankLock;
};
