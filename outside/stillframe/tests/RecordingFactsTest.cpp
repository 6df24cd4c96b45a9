#include <outside/stillframe/StillFrame.h>
#include <testing/Testing.h>
#include <testing/WrittenMedia.h>

#include <QFile>
#include <QTemporaryDir>

namespace qz {
namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(RecordingFacts, ComeFromTheHeaderOrFromTheFramesAndNotFromACutFile)
{
    QTemporaryDir folder;
    const QByteArray film = contentsOf(test::sourcePath("testing/data/red-blue.mp4"));
    const std::tuple<QString, QByteArray, std::optional<RecordingFacts>> cases[] = {
        {"silence.wav", test::written::silentWave(),
         RecordingFacts{.codecs = {"PCM_S16LE"}, .duration = 1, .channelCount = 2}},
        // The frame rate of this one is worked out from the frames' times.
        {"red-blue.mp4", film,
         RecordingFacts{.codecs = {"MPEG4"}, .frameSize = {64, 32}, .frameRate = 10, .duration = 0.3}},
        {"cut.wav", test::written::silentWave().left(30), std::nullopt},
        {"cut.mp4", film.left(60), std::nullopt},
    };
    for (const auto &[name, bytes, expected] : cases) {
        SCOPED_TRACE(qPrintable(name));
        const QUrl url = test::written::file(folder.filePath(name), bytes);
        ASSERT_FALSE(url.isEmpty());

        const std::optional<RecordingFacts> facts = recordingFacts(url);
        ASSERT_EQ(facts.has_value(), expected.has_value());
        if (!facts)
            continue;
        EXPECT_EQ(facts->codecs, expected->codecs);
        EXPECT_EQ(facts->frameSize, expected->frameSize);
        EXPECT_DOUBLE_EQ(facts->frameRate, expected->frameRate);
        EXPECT_NEAR(facts->duration, expected->duration, 1e-6);
        EXPECT_EQ(facts->channelCount, expected->channelCount);
    }
}

TEST(RecordingFacts, AStreamDecodesOnlyWhereItsFirstPacketsGiveFramesOrSamples)
{
    using enum RecordingStream;
    using test::written::silentWave;
    QTemporaryDir folder;
    const QByteArray film = contentsOf(test::sourcePath("testing/data/red-blue.mp4"));
    // Its key frame takes most of the file, and the frames after it are made from it.
    const QString grain = folder.filePath("grain.mp4");
    ASSERT_TRUE(test::written::driftingVideo(grain, {320, 240}, 3));
    const QString still = folder.filePath("still.mp4");
    ASSERT_TRUE(test::written::driftingVideo(still, {320, 240}, 1));
    const QString mpeg4Still = folder.filePath("still mpeg4.mp4");
    ASSERT_TRUE(test::written::driftingVideo(mpeg4Still, {320, 240}, 1, AV_CODEC_ID_MPEG4));
    // A damaged file may still have a header that describes its streams whole.
    const std::tuple<QString, QByteArray, bool, bool, bool> cases[] = {
        {"silence.wav", silentWave(), true, false, true},
        {"red-blue.mp4", film, true, true, false},
        {"blank frames.mp4", test::written::withBlankFrames(film), true, false, false},
        {"grain.mp4", contentsOf(grain), true, true, false},
        {"one frame.mp4", contentsOf(still), true, true, false},
        {"one frame of MPEG-4.mp4", contentsOf(mpeg4Still), true, true, false},
        // The decoder makes each frame up in part, from what it could decode.
        {"damaged frames.mp4", test::written::withDamagedFrames(contentsOf(grain)), true, false, false},
        {"many channels.wav", silentWave(65535, 0.0001), true, false, false},
        {"header only.wav", silentWave().left(44), true, false, false},
        {"cut.mp4", film.left(60), false, false, false},
    };
    for (const auto &[name, bytes, described, givesFrame, givesSamples] : cases) {
        SCOPED_TRACE(qPrintable(name));
        const QUrl url = test::written::file(folder.filePath(name), bytes);
        ASSERT_FALSE(url.isEmpty());
        EXPECT_EQ(recordingFacts(url).has_value(), described);
        EXPECT_EQ(streamDecodes(url, picture), givesFrame);
        EXPECT_EQ(streamDecodes(url, sound), givesSamples);
    }
    EXPECT_FALSE(streamDecodes(QUrl::fromLocalFile(folder.filePath("gone.wav")), sound));
}

} // namespace
} // namespace qz
