// Whole-or-nothing outputs: a target appears only at commit, an abandoned run leaves nothing,
// and an existing file is kept unless overwriting was asked for.
#include <gtest/gtest.h>

#include "tests/tools/scratch_folder.h"
#include "tools/host/host_error.h"
#include "tools/host/pending_outputs.h"

TEST(PendingOutputs, TargetsAppearOnlyAtCommit) {
    ScratchFolder folder;
    const std::string target = folder.path("out.bin");
    PendingOutputs outputs(false);
    outputs.claim(target);
    writeWholeFile(outputs.begin(target), {1, 2, 3});
    EXPECT_FALSE(fileExists(target));
    outputs.commit();
    EXPECT_EQ(std::string("\x01\x02\x03", 3), readText(target));
    EXPECT_EQ(std::set<std::string>{"out.bin"}, folder.entries());
}

TEST(PendingOutputs, AbandonedRunLeavesNothing) {
    ScratchFolder folder;
    {
        PendingOutputs outputs(false);
        for (const char* name : {"a.wav", "b.png"}) {
            outputs.claim(folder.path(name));
            writeWholeFile(outputs.begin(folder.path(name)), {9});
        }
        EXPECT_EQ(2u, folder.entries().size()); // the two temporary files
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST(PendingOutputs, ExistingTargetIsKeptUnlessOverwriting) {
    ScratchFolder folder;
    const std::string target = folder.path("kept.txt");
    writeText(target, "old");
    PendingOutputs careful(false);
    EXPECT_THROW(careful.claim(target), HostError);

    PendingOutputs overwriting(true);
    overwriting.claim(target);
    writeWholeFile(overwriting.begin(target), {'n', 'e', 'w'});
    EXPECT_EQ("old", readText(target));
    overwriting.commit();
    EXPECT_EQ("new", readText(target));
}

TEST(PendingOutputs, TargetThatAppearsDuringTheRunIsNotReplaced) {
    ScratchFolder folder;
    const std::string target = folder.path("late.txt");
    PendingOutputs outputs(false);
    outputs.claim(target);
    writeWholeFile(outputs.begin(target), {'x'});
    writeText(target, "someone else's");
    EXPECT_THROW(outputs.commit(), HostError);
    EXPECT_EQ("someone else's", readText(target));
}

TEST(PendingOutputs, FailedCommitTakesBackTheOutputsItPlaced) {
    ScratchFolder folder;
    PendingOutputs outputs(false);
    for (const char* name : {"first.bin", "second.bin"}) {
        outputs.claim(folder.path(name));
        writeWholeFile(outputs.begin(folder.path(name)), {'x'});
    }
    writeText(folder.path("second.bin"), "appeared meanwhile");
    EXPECT_THROW(outputs.commit(), HostError);
    EXPECT_FALSE(fileExists(folder.path("first.bin")));
    EXPECT_EQ("appeared meanwhile", readText(folder.path("second.bin")));
}

TEST(PendingOutputs, MissingFolderIsRefused) {
    ScratchFolder folder;
    PendingOutputs outputs(false);
    EXPECT_THROW(outputs.begin(folder.path("no/such/folder/out.wav")), HostError);
}
