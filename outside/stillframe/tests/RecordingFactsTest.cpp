#include <outside/stillframe/StillFrame.h>
#include <testing/Testing.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

namespace qz {
namespace {

/// A second of stereo silence: a file whose header says everything.
QByteArray wave()
{
    constexpr quint32 rate = 48000;
    constexpr quint16 channels = 2;
    constexpr quint16 bytesPerFrame = channels * 2;
    constexpr quint32 dataSize = rate * bytesPerFrame;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << channels << rate << rate * bytesPerFrame << bytesPerFrame << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    bytes.append(dataSize, '\0');
    return bytes;
}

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
        {"silence.wav", wave(), RecordingFacts{.codecs = {"PCM_S16LE"}, .duration = 1, .channelCount = 2}},
        // The frame rate of this one is worked out from the frames' times.
        {"red-blue.mp4", film,
         RecordingFacts{.codecs = {"MPEG4"}, .frameSize = {64, 32}, .frameRate = 10, .duration = 0.3}},
        {"cut.wav", wave().left(30), std::nullopt},
        {"cut.mp4", film.left(60), std::nullopt},
    };
    for (const auto &[name, bytes, expected] : cases) {
        SCOPED_TRACE(qPrintable(name));
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        const std::optional<RecordingFacts> facts = recordingFacts(QUrl::fromLocalFile(file.fileName()));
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

} // namespace
} // namespace qz
