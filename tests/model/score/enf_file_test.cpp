#include "base/progress.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "tests/model/score/every_symbol.h"
#include "tests/model/symbols/plain_spanner.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <csignal>
#include <random>

#include <sys/resource.h>

namespace notavio {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr std::size_t kLengthOffset = 4;
constexpr std::size_t kIdOffset = 6;

// Where the first record of a kind begins.
std::size_t FindRecord(const TBytes& file, std::string_view kind)
{
    return static_cast<std::size_t>(std::ranges::search(file, AsBytes(kind)).begin() - file.begin());
}

TEST(EnfStream, WritesBigEndianRecordsAndEscapesLongOnes)
{
    CENFWriteStream written;
    written.BeginRecord(tag::kMeasure, 0x01020304);
    written.WriteU16(0x1234);
    written.WriteString("");
    written.EndRecord();
    EXPECT_EQ(written.GetBytes(), (TBytes{'m', 'e', 'a', 's', 0, 14, 1, 2, 3, 4, 0x12, 0x34, 0, 0}));

    const std::string longText(70000, 'x');
    CENFWriteStream texts;
    texts.WriteString(longText);
    texts.WriteString("M\xFCller");
    CENFReadStream stream(texts);
    EXPECT_EQ(stream.ReadString(), longText);
    EXPECT_EQ(stream.ReadString(), "Müller");
    EXPECT_THROW(stream.ReadU8(), CENFError);
}

TEST(EnfFile, ReopensEqual)
{
    CEverySymbolScore original;
    const CTempFolder folder;
    ASSERT_TRUE(original.SaveENF(folder / "score.enf"));

    CTestScore reopened;
    const CStatus status = reopened.LoadENF(folder / "score.enf");
    ASSERT_TRUE(status) << status.Error().message;
    EXPECT_TRUE(SameScore(reopened.Saved(), original.Saved()));
    EXPECT_FALSE(reopened.IsModified());

    // What is not stored follows from what is.
    EXPECT_EQ(reopened.All<CScoreObject>().size(), original.All<CScoreObject>().size());
    EXPECT_EQ(reopened.Bar(4).GetNumber(), 21);
    const auto times = [](const CTestScore& test) {
        std::vector<int> all;
        for (const CVerticalEventChunk* event : test.All<CVerticalEventChunk>())
            all.push_back(event->GetTime());
        return all;
    };
    EXPECT_EQ(times(reopened), times(original));
    EXPECT_EQ(reopened.GetScore().GetDrumPart(), reopened.GetScore().GetPart(1));
    EXPECT_EQ(reopened.GetPaletteState(), original.GetPaletteState());
    for (const CMeasureSimplePosChunk* mark : reopened.All<CMeasureSimplePosChunk>())
        EXPECT_TRUE(mark->IsHidden()) << TagText(mark->GetTag());
}

TEST(EnfFile, AStaffWithTwentyThousandSpannersReopens)
{
    constexpr int kBars = 1000;
    CTestScore test;
    CUndoTransaction transaction(test.GetScore());
    for (int bar = 0; bar < kBars; ++bar) {
        const CUndoGroup group(transaction, "");
        CMeasure& measure = *test.Grid().AddSystem()->GetMeasure(0);
        for (int x = 0; x < 20; ++x)
            CPlainSpanner::Create(transaction, measure, x * 100, measure, x * 100 + 50);
    }

    CTestScore reopened;
    ASSERT_TRUE(reopened.Open(test.Saved()));
    EXPECT_EQ(reopened.Staff().GetSpanners().size(), 20000u);
    EXPECT_TRUE(SameScore(reopened.Saved(), test.Saved()));
}

TEST(EnfFile, TakesRecordsInAnyOrderAndSkipsUnknownOnes)
{
    const TBytes file = CTestScore({"treble key:1 3/4 c4+e4 r f#4 | g4"}).Saved();
    TBytes shuffled(file.begin(), file.begin() + FindRecord(file, "part"));
    const std::size_t headerSize = shuffled.size();
    for (std::size_t start = headerSize; start < file.size();) {
        const std::size_t end = start + (file[start + kLengthOffset] << 8 | file[start + kLengthOffset + 1]);
        shuffled.insert(shuffled.begin() + headerSize, file.begin() + start, file.begin() + end);
        shuffled.insert(shuffled.begin() + headerSize, {'n', 'e', 'w', '!', 0, 11, 9, 9, 9, 9, 42});
        start = end;
    }

    CTestScore test;
    ASSERT_TRUE(test.Open(shuffled));
    EXPECT_EQ(test.Saved(), file);
}

TEST(EnfFile, RefusesDamageAndKeepsTheOpenScore)
{
    const TBytes file = CTestScore({"treble 4/4 c4 | d4"}).Saved();
    const std::size_t clef = FindRecord(file, "clef");
    const std::size_t stem = FindRecord(file, "stem");
    const struct {
        std::size_t offset;
        TBytes bytes;
        const char* message;
    } cases[] = {
        {0, {'R', 'I', 'F', 'F'}, "not an ENF score"},
        {4, {582 >> 8, 582 & 0xFF}, "Incorrect file version"},
        {clef + kLengthOffset, {0, 9}, "length of a record"},
        {clef + kIdOffset, {1, 1, 1, 1}, "missing record"},
        {clef + kEnfRecordHeaderSize, {0, 0, 0, 1}, "wrong place"},
        {clef + kEnfRecordHeaderSize + 8, {12}, "damaged"},
        {stem, {'c', 'l', 'e', 'f'}, "damaged"},
    };

    CTestScore test({"bass c3"});
    const TBytes before = test.Saved();
    for (const auto& [offset, bytes, message] : cases) {
        TBytes damaged = file;
        std::ranges::copy(bytes, damaged.begin() + offset);
        const CStatus status = test.Open(damaged);
        ASSERT_FALSE(status) << message;
        EXPECT_THAT(status.Error().message, HasSubstr(message));
    }
    for (std::size_t size = 0; size < file.size(); ++size)
        ASSERT_FALSE(test.Open({file.begin(), file.begin() + size})) << "cut at " << size;
    EXPECT_EQ(test.Saved(), before);
}

TEST(EnfFile, WhateverSurvivesRandomDamageCanBeEditedAndSaved)
{
    const TBytes file = CEverySymbolScore().Saved();
    const std::size_t firstRecord = FindRecord(file, "part");
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        TBytes damaged = file;
        std::uint8_t& victim = damaged[firstRecord + random() % (file.size() - firstRecord)];
        victim = static_cast<std::uint8_t>(round % 2 ? random() : victim + random() % 7 - 3);

        CTestScore test;
        if (!test.Open(damaged))
            continue;
        SCOPED_TRACE(round);
        const TBytes opened = test.Saved();
        ASSERT_TRUE(test.Bar(round % 3).Delete(test.GetTransaction()));
        test.FlushChanges();
        ASSERT_TRUE(test.Undo());
        ASSERT_TRUE(test.Open(opened));
    }
}

TEST(EnfFile, ReportsAFailedSaveAndACancelledLoad)
{
    const CTempFolder folder;
    CTestScore test;
    test.SetModified(true);
    EXPECT_FALSE(test.SaveENF(folder / "no such folder" / "score.enf"));
    EXPECT_TRUE(test.IsModified());

    ASSERT_TRUE(test.SaveENF(folder / "score.enf"));
    CProgress progress;
    progress.Cancel();
    EXPECT_TRUE(test.LoadENF(folder / "score.enf", &progress).Error().cancelled);
}

// A save that the disk cannot hold fails, and one that the system kills halfway stops the program; in both the file
// keeps the score that was saved before, and no half-written copy is left beside it.
TEST(EnfFile, AFullDiskOrAKillDuringSaveLeavesTheOldScore)
{
    const CTempFolder folder;
    const fs::path path = folder / "score.enf";
    CTestScore old({"treble c4 d4"});
    ASSERT_TRUE(old.SaveENF(path));
    const std::uintmax_t oldSize = fs::file_size(path);
    CEverySymbolScore larger;
    ASSERT_GT(larger.Saved().size(), 2 * oldSize);

    const auto saveWithRoomFor = [&](std::uintmax_t bytes) {
        rlimit usual{};
        getrlimit(RLIMIT_FSIZE, &usual);
        const rlimit tight{bytes, usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
        const CStatus status = larger.SaveENF(path);
        setrlimit(RLIMIT_FSIZE, &usual);
        return status;
    };
    const auto expectOldScore = [&] {
        CTestScore reopened;
        ASSERT_TRUE(reopened.LoadENF(path));
        EXPECT_TRUE(SameScore(reopened.Saved(), old.Saved()));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
    };

    std::signal(SIGXFSZ, SIG_IGN);
    larger.SetModified(true);
    EXPECT_FALSE(saveWithRoomFor(oldSize));
    EXPECT_TRUE(larger.IsModified());
    expectOldScore();

    // Without the signal ignored, the kernel ends the process at the write that passes the limit.
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EXIT(saveWithRoomFor(oldSize), testing::KilledBySignal(SIGXFSZ), "");
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path() != path)
            fs::remove(entry.path()); // the killed process could not tidy up after itself
    }
    expectOldScore();
}

TEST(PartCopy, OfMarkedSymbolsKeepsTheGridAndDropsHalfSpanners)
{
    CEverySymbolScore source;
    source.Measure(2, 0).Select();
    source.Grid().GetPart().UpdateMark();

    CTestScore buffer;
    buffer.SetScore(std::make_unique<CScore>(&buffer));
    ASSERT_NE(CopyPart(source.Grid().GetPart(), buffer.GetScore(), true), nullptr);
    EXPECT_EQ(buffer.Grid().GetSystemCount(), source.Grid().GetSystemCount());
    EXPECT_EQ(buffer.All<CNoteChunk>().size(), 5u);
    EXPECT_EQ(buffer.All<CNoteChunk>().at(3)->GetKey(), 70) << "the clef and the key come along";
    std::vector<std::string> kinds;
    for (const CLongChunkData* spanner : buffer.All<CLongChunkData>())
        kinds.push_back(TagText(spanner->GetTag()));
    // A spanner that begins in the marked measure comes whole; one that only ends on another staff stays behind.
    EXPECT_THAT(kinds, testing::UnorderedElementsAre("bea-", "tup-", "oss-"));
}

// Each spanner of a part with its markers, as they are saved, and with ids counted from the spanner, so that copies
// compare equal.
std::vector<TBytes> SpannerRecords(const CPart& part)
{
    std::vector<TBytes> spanners;
    for (const auto& staff : part.GetSystemManager().GetStaves()) {
        for (const auto& spanner : staff->GetSpanners()) {
            CENFWriteStream stream;
            stream.UseSerialIds();
            spanner->Write(stream);
            for (const CLongChunkEnd* marker : spanner->GetMarkers())
                marker->Write(stream);
            spanners.push_back(stream.GetBytes());
        }
    }
    return spanners;
}

TEST(PartPaste, KeepsEveryFieldOfEverySpanner)
{
    CEverySymbolScore source;
    CTestScore target({"treble", "bass"});
    CPasteAssociationsMap associations;
    const TPasteOptions options{.wholeContent = true, .styleMap = {}, .templateMap = {}};
    source.Grid().PasteInto(target.Grid(), 0, {target.GetTransaction(), associations, &options});

    target.GetScore().UpdateStale();
    const std::vector<TBytes> pasted = SpannerRecords(target.Grid().GetPart());
    const std::vector<TBytes> original = SpannerRecords(source.Grid().GetPart());
    ASSERT_EQ(pasted.size(), original.size());
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const std::string kind(original[i].begin(), original[i].begin() + sizeof(KindTag));
        EXPECT_EQ(pasted[i], original[i]) << kind;
    }
}

TEST(PartPaste, OfOneMeasureTakesNoGlissandoOrTremoloWithoutBothEnds)
{
    for (const int bar : {1, 2, 3}) {
        SCOPED_TRACE(bar);
        CEverySymbolScore source;
        source.Measure(bar, 1).Select();
        source.Grid().GetPart().UpdateMark();
        CTestScore buffer;
        buffer.SetScore(std::make_unique<CScore>(&buffer));
        const CPart* copy = CopyPart(source.Grid().GetPart(), buffer.GetScore(), true);
        ASSERT_NE(copy, nullptr);

        CTestScore target({"treble", "bass"});
        CPasteAssociationsMap associations;
        const TPasteOptions options{.wholeContent = true, .styleMap = {}, .templateMap = {}};
        copy->GetSystemManager().PasteInto(target.Grid(), 0, {target.GetTransaction(), associations, &options});
        target.GetScore().UpdateStale();
        int pairs = 0;
        for (const CLongChunkData* spanner : target.All<CLongChunkData>()) {
            if (spanner->GetTag() == tag::kGlissando || spanner->GetTag() == tag::kTremolo) {
                ++pairs;
                EXPECT_TRUE(spanner->HasBothEnds()) << TagText(spanner->GetTag());
                EXPECT_NE(spanner->GetFirstMember(), nullptr);
                EXPECT_NE(spanner->GetLastMember(), nullptr);
            }
        }
        EXPECT_EQ(pairs, bar == 2 ? 2 : 0);
        EXPECT_FALSE(target.Saved().empty());
    }
}

} // namespace
} // namespace notavio
