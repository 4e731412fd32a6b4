// Planning a batch: which files a folder gives, the names outputs take, and the refusals made
// before anything runs (an output that is no folder, two inputs onto one output, an output over
// an input).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/tools/scratch_folder.h"
#include "tools/host/batch/batch_plan.h"
#include "tools/host/outputs/file_identity.h"
#include "tools/host/run/host_error.h"

namespace {
// The message of the refusal, or "" when there is none.
std::string refusalOf(const std::vector<std::string>& inputs, const std::string& output) {
    // Only HostError is turned into a message; any other exception still reaches the test.
    try {
        planBatch(inputs, output);
    } catch (const HostError& error) {
        return error.what();
    }
    return "";
}
} // namespace

TEST(BatchPlan, ProcessedNamesKeepWavAndFlacAndGiveOthersWav) {
    // Only the file name is kept, even when the folder has a dot; wav and flac stay in any case,
    // other endings become wav, and a name with no ending, a trailing dot or only a leading dot
    // gets .wav appended.
    const std::pair<const char*, const char*> cases[] = {
        {"in/take.wav", "take.wav"}, {"take.FLAC", "take.FLAC"},         {"loop.aiff", "loop.wav"},
        {"a.b.ogg", "a.b.wav"},      {"noextension", "noextension.wav"}, {"dir.x/take", "take.wav"},
        {"take.", "take.wav"},       {"/abs/.wav", ".wav.wav"}};
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(expected, processedName(input)) << input;
}

TEST(BatchPlan, FolderGivesItsAudioFilesSortedWithoutHiddenOnesOrSubfolders) {
    ScratchFolder folder;
    for (const char* name : {"b.wav", "A.FLAC", "c.ogg", "d.aif", ".hidden.wav", "notes.txt",
                             "raw.raw", "noextension"})
        writeText(folder.path(name), "x");
    // A folder named like an audio file is skipped along with its contents.
    ASSERT_EQ(0, mkdir(folder.path("sub.wav").c_str(), 0755));
    writeText(folder.path("sub.wav/inner.wav"), "x");
    // The link is listed under its own name.
    ASSERT_EQ(0, symlink("b.wav", folder.path("link.wav").c_str()));

    // The sort is by byte, so the capital A.FLAC comes before b.wav; the hidden file, the text
    // file, raw and the name with no ending are left out.
    const std::vector<std::string> expected = {folder.path("A.FLAC"), folder.path("b.wav"),
                                               folder.path("c.ogg"), folder.path("d.aif"),
                                               folder.path("link.wav")};
    EXPECT_EQ(expected, audioFilesIn(folder.path("")));
    // Given with or without its slash, the paths are the same.
    EXPECT_EQ(expected, audioFilesIn(folder.path("").substr(0, folder.path("").size() - 1)));
}

TEST(BatchPlan, InputsAndFoldersGoIntoTheOutputFolderInOrder) {
    ScratchFolder folder;
    mkdir(folder.path("in").c_str(), 0755);
    mkdir(folder.path("out").c_str(), 0755);
    writeText(folder.path("in/b.wav"), "x");
    writeText(folder.path("in/a.aiff"), "x");
    writeText(folder.path("single.flac"), "x");
    // Jobs follow the input order, a folder's files in its sorted order, each written under its
    // processed name in the output folder.
    const std::vector<AudioJob> jobs =
        planBatch({folder.path("single.flac"), folder.path("in"), folder.path("missing.wav")},
                  folder.path("out"));
    ASSERT_EQ(4u, jobs.size());
    EXPECT_EQ(folder.path("single.flac"), jobs[0].input);
    EXPECT_EQ(folder.path("out/single.flac"), jobs[0].output);
    EXPECT_EQ(folder.path("in/a.aiff"), jobs[1].input);
    EXPECT_EQ(folder.path("out/a.wav"), jobs[1].output);
    EXPECT_EQ(folder.path("out/b.wav"), jobs[2].output);
    // A missing input stays in the batch and fails there on its own.
    EXPECT_EQ(folder.path("missing.wav"), jobs[3].input);
    EXPECT_EQ(folder.path("out/missing.wav"), jobs[3].output);
}

TEST(BatchPlan, RefusesBeforeAnythingRuns) {
    ScratchFolder folder;
    for (const char* sub : {"in", "other", "out", "empty"})
        mkdir(folder.path(sub).c_str(), 0755);
    for (const char* name : {"in/x.wav", "in/y.aiff", "other/x.wav", "y.wav", "out/kept.wav"})
        writeText(folder.path(name), "x");
    // The hard link makes out/hard.wav the same file as in/x.wav, and the separate top-level
    // hard.wav would be written to that link, over the other input.
    ASSERT_EQ(0, link(folder.path("in/x.wav").c_str(), folder.path("out/hard.wav").c_str()));
    writeText(folder.path("hard.wav"), "x");

    struct Case {
        std::vector<std::string> inputs;
        std::string output;
        const char* message;
    };
    const Case cases[] = {
        {{"in/x.wav", "y.wav"}, "out.wav", "is not a folder"},
        {{"in"}, "y.wav", "is not a folder"},
        {{"in/x.wav", "y.wav"}, "missing/", "output folder '"},
        {{"in/x.wav", "y.wav"}, "y.wav/", "is not a folder"},
        {{"in/x.wav", "other/x.wav"}, "out/", "would both be written to '"},
        {{"in/x.wav", "in/x.wav"}, "out/", "would both be written to '"},
        {{"in", "y.wav"}, "out/", "would both be written to '"}, // in/y.aiff gives y.wav too
        {{"in"}, "in/", "would be written over the input '"},
        {{"in/x.wav", "hard.wav"}, "out", "would be written over the input '"},
        {{"empty", "y.wav"}, "out/", "holds no audio file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> inputs;
        for (const std::string& input : c.inputs)
            inputs.push_back(folder.path(input));
        // Relative names are placed in the scratch folder, and each refusal must hold the expected
        // piece of text.
        const std::string refusal = refusalOf(inputs, folder.path(c.output));
        EXPECT_NE(std::string::npos, refusal.find(c.message))
            << c.output << ": '" << refusal << "'";
    }
    // The same two inputs into an existing folder are accepted, even though the folder already
    // holds a file.
    EXPECT_EQ("", refusalOf({folder.path("in/x.wav"), folder.path("y.wav")}, folder.path("out/")));
}

TEST(BatchPlan, SingleInputGoesIntoAFolderUnderItsOwnName) {
    ScratchFolder folder;
    mkdir(folder.path("out").c_str(), 0755);
    writeText(folder.path("take.aiff"), "x");
    // A folder output, with or without its slash, takes the input's processed name; any other path
    // is used as it stands, whatever its ending.
    for (const std::string& output : {folder.path("out"), folder.path("out/")})
        EXPECT_EQ(folder.path("out/take.wav"), planSingle(folder.path("take.aiff"), output).output);
    EXPECT_EQ(folder.path("x.flac"),
              planSingle(folder.path("take.aiff"), folder.path("x.flac")).output);
    EXPECT_THROW(planSingle(folder.path("take.aiff"), folder.path("missing/")), HostError);
    writeText(folder.path("out/take.wav"), "x");
    // A file whose output would be itself is refused.
    EXPECT_THROW(planSingle(folder.path("out/take.wav"), folder.path("out/")), HostError);
}

// A file that exists is known by its device and inode, one that does not yet by its folder's
// and its name: every spelling of one file, and every link to it, is the same file.
TEST(FileIdentity, OneFileByAnySpellingOrLink) {
    ScratchFolder folder;
    mkdir(folder.path("out").c_str(), 0755);
    writeText(folder.path("out/here.wav"), "x");
    symlink(folder.path("out/here.wav").c_str(), folder.path("link.wav").c_str());
    const auto same = [](const std::string& a, const std::string& b) {
        const std::optional<FileIdentity> first = identityOf(a), second = identityOf(b);
        // Two paths are the same file when both have an identity and neither orders before the
        // other.
        return first && second && !(*first < *second) && !(*second < *first);
    };
    // a.wav does not exist yet, so the match comes from its folder and name, which the dot-dot and
    // double slash spelling share.
    EXPECT_TRUE(same(folder.path("out/a.wav"), folder.path("out/../out//a.wav")));
    EXPECT_TRUE(same(folder.path("out/here.wav"), folder.path("link.wav")));
    EXPECT_TRUE(same(folder.path("out/here.wav"), folder.path("out/./here.wav")));
    EXPECT_FALSE(same(folder.path("out/a.wav"), folder.path("a.wav")));
    EXPECT_FALSE(same(folder.path("out/a.wav"), folder.path("out/b.wav")));
    // With its folder missing, a path has no identity at all.
    EXPECT_FALSE(identityOf(folder.path("missing/a.wav")).has_value());
}
