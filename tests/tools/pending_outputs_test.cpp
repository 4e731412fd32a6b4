// Whole-or-nothing outputs: a target appears only at commit, files being written have no
// name, an abandoned run leaves nothing, and an existing file is kept unless overwriting was
// asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/tools/scratch_folder.h"
#include "tools/host/outputs/pending_outputs.h"
#include "tools/host/run/host_error.h"

// begin gives the destination that writeWholeFile fills, but the target gets its name only at
// commit. Afterwards the folder holds the target alone, so no temporary file is left behind.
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

// The object is destroyed at the end of this block without a commit. Both the unnamed files and
// the claims are dropped, which leaves the folder empty.
TEST(PendingOutputs, AbandonedRunLeavesNothing) {
    ScratchFolder folder;
    {
        PendingOutputs outputs(false);
        for (const char* name : {"a.wav", "b.png"}) {
            outputs.claim(folder.path(name));
            writeWholeFile(outputs.begin(folder.path(name)), {9});
        }
        EXPECT_TRUE(folder.entries().empty()) << "files being written have no name";
    }
    EXPECT_TRUE(folder.entries().empty());
}

// Without overwriting, claim refuses a target that already exists. With overwriting, the old
// content stays in place until commit replaces it.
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

// The check against existing files is repeated at commit, so a file that appeared after claim is
// left as it is and the commit fails.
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

// begin checks the folder by itself, with no claim before it.
TEST(PendingOutputs, MissingFolderIsRefused) {
    ScratchFolder folder;
    PendingOutputs outputs(false);
    EXPECT_THROW(outputs.begin(folder.path("no/such/folder/out.wav")), HostError);
}

// No temporary name is derived from the target's: a name of the longest length a folder
// allows is written like any other.
TEST(PendingOutputs, TargetOfTheLongestNameIsWritten) {
    // 251 characters plus ".wav" make 255. The second pass, which overwrites, replaces the file
    // from the first pass, so exactly one entry remains.
    ScratchFolder folder;
    const std::string target = folder.path(std::string(251, 'n') + ".wav");
    for (bool overwrite : {false, true}) {
        PendingOutputs outputs(overwrite);
        outputs.claim(target);
        writeWholeFile(outputs.begin(target), {'o', 'k'});
        outputs.commit();
        EXPECT_EQ("ok", readText(target));
    }
    EXPECT_EQ(1u, folder.entries().size());
}

// A umask of 022 turns the usual 0666 into 0644. The old mask is restored before the checks, so a
// failure does not leave it changed.
TEST(PendingOutputs, OutputsGetTheUsualPermissions) {
    ScratchFolder folder;
    const mode_t mask = umask(022);
    PendingOutputs outputs(false);
    writeWholeFile(outputs.begin(folder.path("out.bin")), {1});
    outputs.commit();
    umask(mask);
    struct stat info;
    ASSERT_EQ(0, stat(folder.path("out.bin").c_str(), &info));
    EXPECT_EQ(0644u, info.st_mode & 0777);
}
