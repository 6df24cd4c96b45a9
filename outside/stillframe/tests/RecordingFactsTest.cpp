#include <outside/stillframe/StillFrame.h>
#include <testing/Testing.h>
#include <testing/WrittenMedia.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>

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

/// A WAV file of silence whose header names `artist`, in UTF-8.
QByteArray waveByArtist(const QString &artist)
{
    const auto little = [](quint32 value) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    QByteArray name = artist.toUtf8() + '\0';
    if (name.size() % 2)
        name += '\0';
    const QByteArray info = "INFO" + ("IART" + little(quint32(name.size())) + name);
    QByteArray wave = test::written::silentWave(2, 0.1);
    // After the format chunk, before the data.
    constexpr qsizetype formatEnd = 36;
    wave.insert(formatEnd, "LIST" + little(quint32(info.size())) + info);
    wave.replace(4, 4, little(quint32(wave.size() - 8)));
    return wave;
}

TEST(RecordingFacts, AnArtistIsReadWithEveryCharacter)
{
    QTemporaryDir folder;
    const QString artists[] = {
        QString::fromUtf16(u"\uFEFF"),      QString::fromUtf16(u"\uFEFF\uFEFFDoors"),
        QString::fromUtf16(u"Doors\uFEFF"), QString::fromUtf16(u"\uFEFFDoors"),
        QString::fromUtf16(u"Bj\u00F6rk"),  QString::fromUtf16(u"\U0001F469\u200D\U0001F3A4"),
    };
    for (const QString &artist : artists) {
        SCOPED_TRACE(qPrintable(artist));
        const QUrl url = test::written::file(folder.filePath("by artist.wav"), waveByArtist(artist));
        ASSERT_FALSE(url.isEmpty());
        const std::optional<RecordingFacts> facts = recordingFacts(url);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->artist, artist);
        EXPECT_NEAR(facts->duration, 0.1, 1e-6);
    }
}

/// The end of the last packet of the main stream, read to the file's end: what the file really holds.
double lastPacketEnd(const QString &path)
{
    AVFormatContext *container = nullptr;
    if (avformat_open_input(&container, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(container, nullptr);
    const int video = av_find_best_stream(container, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int index = video >= 0 ? video : av_find_best_stream(container, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVStream *stream = index >= 0 ? container->streams[index] : nullptr;
    const int64_t start = stream && stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    int64_t end = 0;
    AVPacket *packet = av_packet_alloc();
    while (stream && av_read_frame(container, packet) >= 0) {
        if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE)
            end = std::max(end, packet->pts + packet->duration - start);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    const double seconds = stream ? end * av_q2d(stream->time_base) : -1;
    avformat_close_input(&container);
    return seconds;
}

TEST(RecordingFacts, ACutRecordingLastsAsLongAsTheSoundThatItHolds)
{
    QTemporaryDir folder;
    using test::written::sound;
    // Each three seconds long.
    const std::pair<QString, std::function<bool(const QString &)>> recordings[] = {
        {"tone.mp3", [](const QString &path) { return sound(path, AV_CODEC_ID_MP3, 3); }},
        {"tone.flac", [](const QString &path) { return sound(path, AV_CODEC_ID_FLAC, 3); }},
        {"tone.webm", [](const QString &path) { return sound(path, AV_CODEC_ID_OPUS, 3); }},
        {"tone.opus", [](const QString &path) { return sound(path, AV_CODEC_ID_OPUS, 3); }},
        {"tone.wav", [](const QString &path) { return sound(path, AV_CODEC_ID_PCM_S16LE, 3); }},
        // Their index, before the data, lists the packets that a cut took away.
        {"index first.m4a", [](const QString &path) { return sound(path, AV_CODEC_ID_AAC, 3, true); }},
        {"index first.mov", [](const QString &path) { return sound(path, AV_CODEC_ID_PCM_S16LE, 3, true); }},
        {"film.mkv",
         [](const QString &path) {
             return test::written::halvesVideo(path, {64, 32}, 75);
         }},
    };
    for (const auto &[name, write] : recordings) {
        const QString whole = folder.filePath(name);
        ASSERT_TRUE(write(whole)) << qPrintable(name);
        const QByteArray bytes = contentsOf(whole);
        for (const double fraction : {1.0, 0.9, 0.5, 1.0 / 3, 0.3, 0.2, 0.02}) {
            SCOPED_TRACE(qPrintable(name + " at " + QString::number(fraction)));
            const QString path = folder.filePath(QString::number(fraction) + " " + name);
            const QUrl url = test::written::file(path, bytes.left(qsizetype(bytes.size() * fraction)));
            ASSERT_FALSE(url.isEmpty());
            const double held = lastPacketEnd(path);
            const std::optional<RecordingFacts> facts = recordingFacts(url);
            // A file cut within its header is no recording.
            if (held <= 0) {
                EXPECT_FALSE(facts && facts->duration > 0);
                continue;
            }
            ASSERT_TRUE(facts);
            EXPECT_NEAR(facts->duration, held, 0.05);
            // Headers come first and indexes last, so a cut keeps about its share of the recording, or less.
            EXPECT_LE(facts->duration, 3 * fraction + 0.2);
            const bool isFilm = !facts->frameSize.isEmpty();
            EXPECT_EQ(facts->channelCount, isFilm ? 0 : 2);
            EXPECT_TRUE(streamDecodes(url, isFilm ? RecordingStream::picture : RecordingStream::sound));
        }
    }
}

/// The bytes that this process has read from files so far, where the system tells.
std::optional<qint64> bytesReadSoFar()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return std::nullopt;
}

TEST(RecordingFacts, ALargeRecordingCutWithItsIndexLastsAsLongAsItsDataOrIsDamagedAndIsReadLittle)
{
    QTemporaryDir folder;
    // Plain samples, as large as a long film of small frames, and past what a search by times may read. Each of these
    // containers writes its index last. A Matroska file tells the times of its last packets, where an AVI one does not,
    // and a MOV file cut without its index is no recording at all.
    constexpr double seconds = 200;
    enum Expected { measured, damaged, none };
    const struct
    {
        const char *name;
        std::array<Expected, 3> atFractions; ///< Whole, and cut to 0.9 and to 0.5.
        /// An AVI file without its index gives the times of its packets only when they are read from its start.
        qint64 mostRead;
    } cases[] = {
        {"long.mkv", {measured, measured, measured}, 8 << 20},
        {"long.avi", {measured, damaged, measured}, (64 + 8) << 20},
        {"long.mov", {measured, none, none}, 8 << 20},
    };
    for (const auto &[name, atFractions, mostRead] : cases) {
        const QString whole = folder.filePath(name);
        ASSERT_TRUE(test::written::sound(whole, AV_CODEC_ID_PCM_S32LE, seconds)) << name;
        const qint64 size = QFileInfo(whole).size();
        const double fractions[] = {1.0, 0.9, 0.5};
        for (int i = 0; i < 3; ++i) {
            const double fraction = fractions[i];
            SCOPED_TRACE(name + std::string(" at ") + std::to_string(fraction));
            const QString path = folder.filePath(QString::number(fraction) + " " + name);
            ASSERT_TRUE(QFile::copy(whole, path));
            ASSERT_TRUE(QFile::resize(path, qint64(size * fraction)));
            if (fraction == 0.9) {
                ASSERT_GT(QFileInfo(path).size(), 64 << 20);
            }

            const std::optional<qint64> before = bytesReadSoFar();
            const std::optional<RecordingFacts> facts = recordingFacts(QUrl::fromLocalFile(path));
            const std::optional<qint64> after = bytesReadSoFar();
            if (atFractions[i] == measured) {
                ASSERT_TRUE(facts);
                EXPECT_NEAR(facts->duration, lastPacketEnd(path), 0.05);
                EXPECT_NEAR(facts->duration, seconds * fraction, 0.5);
            } else {
                EXPECT_FALSE(facts && facts->duration > 0);
            }
            if (before && after) {
                EXPECT_LT(*after - *before, mostRead);
            }
            QFile::remove(path);
        }
        QFile::remove(whole);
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
