#include "ui/playback/playback_feature.h"

#include "tests/playback/fake_ports.h"
#include "tests/support/score_window.h"
#include "tests/support/test_song.h"

#include <QDialog>
#include <QListWidget>
#include <QTimer>

namespace notavio {
namespace {

// The program's own engine thread plays into ports that write down what they hear.
class PlaybackWindow : public CScoreWindowTest {
protected:
    PlaybackWindow()
    {
        auto ports = std::make_unique<CFakePorts>(m_clock);
        m_ports = ports.get();
        ReplaceMidiPorts(Workspace(), std::move(ports));

        // The score's twins follow it once its changes are flushed.
        CScoreDocument& model = Doc().GetModel();
        model.FlushChanges();
        CMidi& midi = model.GetMidi();
        CMidiInstrument& instrument = midi.CreateInstrument(0);
        CMidiTrack& track = *midi.GetPart(0)->GetTrack(1);
        for (int eighth = 0; eighth < 8; ++eighth) // 250 ms each
            AddNote(track, 60 * eighth, 60, 60 + eighth, &instrument);
    }

    int Struck() const
    {
        return static_cast<int>(
            std::ranges::count_if(m_ports->Sent(), [](const auto& sent) { return sent.message.StartsNote(); }));
    }

    const CSteadyClock m_clock;
    CFakePorts* m_ports = nullptr;
};

// Timings leave room for a busy machine: a note sounds every 250 ms, for two seconds.
TEST_F(PlaybackWindow, PlaysOnWhileADialogIsOpenAndClosingLeavesNoNoteOn)
{
    Command("playback.play-pause");
    QTest::qWait(100);
    EXPECT_TRUE(Doc().GetModel().GetMidi().IsPlaying());
    const int before = Struck();
    EXPECT_GE(before, 1);

    QDialog dialog(&app->GetMainFrame());
    QTimer::singleShot(600, &dialog, &QDialog::accept);
    dialog.exec();
    EXPECT_GE(Struck() - before, 2);
    EXPECT_EQ(m_ports->SoundingCount(), 1);

    Command("file.close");
    QTest::qWait(50);
    EXPECT_EQ(m_ports->SoundingCount(), 0);
}

TEST_F(PlaybackWindow, PauseResumesWhereItStoppedAndStopGoesBackToTheStart)
{
    const auto keys = [&] {
        std::vector<int> struck;
        for (const auto& [milliseconds, message] : m_ports->Sent())
            if (message.StartsNote())
                struck.push_back(message.data1);
        return struck;
    };
    Command("playback.play-pause");
    QTest::qWait(380);
    Command("playback.play-pause");
    EXPECT_FALSE(Doc().GetModel().GetMidi().IsPlaying());
    EXPECT_EQ(m_ports->SoundingCount(), 0);
    const std::vector<int> beforePause = keys();
    ASSERT_FALSE(beforePause.empty());

    Command("playback.play-pause");
    QTest::qWait(300);
    Command("playback.stop");
    std::vector<int> afterPause = keys();
    ASSERT_GT(afterPause.size(), beforePause.size());
    EXPECT_EQ(afterPause[beforePause.size()], beforePause.back() + 1);

    Command("playback.play-pause");
    QTest::qWait(50);
    Command("playback.rewind");
    EXPECT_EQ(keys().at(afterPause.size()), 60);
    EXPECT_EQ(m_ports->SoundingCount(), 0);
}

TEST_F(PlaybackWindow, PlaySaysWhatTheMachineLacks)
{
    m_ports->opening = TError{"No sound card was found."};
    user.ExpectMessage("No sound card was found.");
    Command("playback.play-pause");
    EXPECT_TRUE(QTest::qWaitFor([&] { return user.IsDone(); }));
    EXPECT_FALSE(Doc().GetModel().GetMidi().IsPlaying());
}

// The mapper is never combined with other outputs, and the choice is kept by name.
TEST_F(PlaybackWindow, TheDeviceDialogKeepsTheMapperAloneAndStoresTheChosenNames)
{
    m_ports->outputs = {kMapperName, "Organ", "Piano"};
    user.Expect<QDialog>([](QDialog& dialog) {
        QListWidget& outputs = *dialog.findChildren<QListWidget*>().at(1);
        // As one click, or a click with Ctrl held, does.
        const auto select = [&](std::initializer_list<int> rows) {
            QItemSelection selection;
            for (const int row : rows)
                selection.select(outputs.model()->index(row, 0), outputs.model()->index(row, 0));
            outputs.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        };
        const auto selected = [&] {
            std::vector<int> rows;
            for (const QListWidgetItem* item : outputs.selectedItems())
                rows.push_back(outputs.row(item));
            std::ranges::sort(rows);
            return rows;
        };
        select({});
        EXPECT_THAT(selected(), testing::ElementsAre(0));
        select({1, 0});
        EXPECT_THAT(selected(), testing::ElementsAre(0));
        select({1, 2});
        EXPECT_THAT(selected(), testing::ElementsAre(1, 2));
        ClickButton(dialog, "OK");
    });
    Command("playback.devices");
    EXPECT_TRUE(QTest::qWaitFor([&] { return user.IsDone(); }));
    EXPECT_EQ(AppSettings().Get(setting::kMidiOutputDevices), "Organ\nPiano\n");
    AppSettings().Reset(setting::kMidiOutputDevices);
}

} // namespace
} // namespace notavio
