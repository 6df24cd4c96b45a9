#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtEndian>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace qz::test {

/// Media files of sizes that no repository should hold, written as a test runs.
namespace written {

/// Writes `bytes` to the file at `path` and gives its address, or an empty one where it could not be written.
inline QUrl file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return QUrl::fromLocalFile(path);
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline quint32 crc32(const QByteArray &bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 index = 0; index < 256; ++index) {
            quint32 value = index;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 1 ? 0xedb88320 ^ (value >> 1) : value >> 1;
            entries[index] = value;
        }
        return entries;
    }();
    quint32 crc = 0xffffffff;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffff;
}

/// A black PNG in RGB, which Qt can decode at a reduced size. Its rows are all zeros, which deflate codes as one run of
/// copies, so even a picture far beyond what Qt decodes whole takes a few megabytes and no time to write.
inline QByteArray blackPng(QSize size)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray typed = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
    };
    QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()));
    header += QByteArray("\x08\x02\x00\x00\x00", 5);

    // One block of fixed codes: a literal zero, then copies of 258 bytes from one byte back, then single zeros.
    QByteArray stream("\x78\x01", 2);
    quint64 bits = 0;
    int count = 0;
    const auto put = [&](quint32 value, int length) {
        bits |= quint64(value) << count;
        count += length;
        for (; count >= 8; count -= 8, bits >>= 8)
            stream.append(char(bits & 0xff));
    };
    const auto putCode = [&](quint32 code, int length) {
        quint32 reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((code >> bit) & 1) << (length - 1 - bit);
        put(reversed, length);
    };
    constexpr quint32 zeroLiteral = 0x30, longestCopy = 0xc5, endOfBlock = 0;
    constexpr qint64 longestCopyLength = 258;
    const qint64 total = (qint64(size.width()) * 3 + 1) * size.height();
    put(0b011, 3);
    putCode(zeroLiteral, 8);
    qint64 left = total - 1;
    for (; left >= longestCopyLength; left -= longestCopyLength) {
        putCode(longestCopy, 8);
        putCode(0, 5);
    }
    for (; left > 0; --left)
        putCode(zeroLiteral, 8);
    putCode(endOfBlock, 7);
    if (count > 0)
        put(0, 8 - count);
    // Over zeros the sum of the bytes stays 1, and the sum of the sums grows by 1 a byte.
    stream += bigEndian(quint32((total % 65521) << 16 | 1));

    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stream) + chunk("IEND", {});
}

/// `image` as a 24-bit BMP. Stored `topDown`, its first row comes first in the file and its height is negative.
inline QByteArray bmp(const QImage &image, bool topDown = false)
{
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = (width * 3 + 3) & ~3;
    const auto little = [](auto value) {
        QByteArray bytes(sizeof(value), Qt::Uninitialized);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    constexpr quint32 headers = 14 + 40;
    QByteArray bytes = "BM" + little(quint32(headers + rowBytes * height)) + little(quint32(0)) + little(headers)
                       + little(quint32(40)) + little(qint32(width)) + little(qint32(topDown ? -height : height))
                       + little(quint16(1)) + little(quint16(24)) + QByteArray(24, '\0');
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        QByteArray line(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            line[3 * x] = char(qBlue(pixel));
            line[3 * x + 1] = char(qGreen(pixel));
            line[3 * x + 2] = char(qRed(pixel));
        }
        bytes += line;
    }
    return bytes;
}

/// `size` in 256 greys as a GIF, its codes all literals of nine bits, with a clear code before the table would grow
/// past them.
inline QByteArray gif(QSize size)
{
    const auto little = [](quint16 value) { return QByteArray(1, char(value & 0xff)) + char(value >> 8); };
    QByteArray bytes = "GIF89a" + little(size.width()) + little(size.height()) + QByteArray("\xf7\x00\x00", 3);
    for (int level = 0; level < 256; ++level)
        bytes += QByteArray(3, char(level));
    bytes += "," + little(0) + little(0) + little(size.width()) + little(size.height()) + QByteArray(1, '\0');

    constexpr int clear = 256, end = 257, literalsPerTable = 250;
    QList<int> codes{clear};
    for (int pixel = 0; pixel < size.width() * size.height(); ++pixel) {
        codes.append(pixel * 7 % 256);
        if (pixel % literalsPerTable == literalsPerTable - 1)
            codes.append(clear);
    }
    codes.append(end);
    QByteArray packed;
    quint32 bits = 0;
    int count = 0;
    for (const int code : codes) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            packed += char(bits & 0xff);
    }
    if (count > 0)
        packed += char(bits & 0xff);
    bytes += char(8);
    for (qsizetype start = 0; start < packed.size(); start += 255) {
        const QByteArray block = packed.mid(start, 255);
        bytes += char(block.size()) + block;
    }
    return bytes + QByteArray(1, '\0') + ";";
}

/// Silence in 16-bit PCM at 48 kHz, as a WAV file whose header states `channels` channels and `seconds` of sound. Cut
/// to its first 44 bytes it is a header alone.
inline QByteArray silentWave(quint16 channels = 2, double seconds = 1)
{
    constexpr quint32 rate = 48000;
    const quint32 bytesPerFrame = channels * 2u;
    const quint32 dataSize = quint32(rate * seconds) * bytesPerFrame;
    const auto little = [](auto value) {
        QByteArray bytes(sizeof(value), Qt::Uninitialized);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    QByteArray bytes = "RIFF" + little(quint32(36 + dataSize)) + "WAVEfmt " + little(quint32(16)) + little(quint16(1))
                       + little(channels) + little(rate) + little(rate * bytesPerFrame) + little(quint16(bytesPerFrame))
                       + little(quint16(16)) + "data" + little(dataSize);
    bytes.append(qsizetype(dataSize), '\0');
    return bytes;
}

/// Where the frames of an MP4 file lie: from the first byte after its "mdat" box's header to the box's end. Empty if
/// the file has no such box.
inline std::pair<qsizetype, qsizetype> framesOf(const QByteArray &mp4)
{
    const qsizetype type = mp4.indexOf("mdat");
    if (type < 4)
        return {};
    const qsizetype size = qFromBigEndian<quint32>(mp4.constData() + type - 4);
    return {type + 4, std::min(type - 4 + size, mp4.size())};
}

/// An MP4 file with the bytes of every frame overwritten with zeros, while its header still describes them all.
inline QByteArray withBlankFrames(QByteArray mp4)
{
    const auto [begin, end] = framesOf(mp4);
    if (begin == end)
        return {};
    std::fill(mp4.begin() + begin, mp4.begin() + end, '\0');
    return mp4;
}

/// An MP4 file whose frames keep their first half and lose the rest to noise, while its header still describes them
/// all: a decoder makes up each frame from its first half, and marks it so.
inline QByteArray withDamagedFrames(QByteArray mp4)
{
    const auto [begin, end] = framesOf(mp4);
    if (begin == end)
        return {};
    quint32 noise = 1;
    for (qsizetype at = (begin + end) / 2; at < end; ++at) {
        noise = noise * 1103515245 + 12345;
        mp4[at] = char(noise >> 24);
    }
    return mp4;
}

/// A file that FFmpeg writes one encoded stream into, in a container that the file's extension names: what writing it
/// takes, freed however the writing ends. isMade() is false where FFmpeg has no such encoder or container.
class EncodedFile
{
public:
    EncodedFile(const QString &path, AVCodecID codecId)
        : m_name(path.toUtf8())
        , m_codec(avcodec_find_encoder(codecId))
    {
        if (!m_codec || avformat_alloc_output_context2(&container, nullptr, nullptr, m_name.constData()) < 0)
            return;
        encoder = avcodec_alloc_context3(m_codec);
        stream = avformat_new_stream(container, nullptr);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
    }
    ~EncodedFile()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (container) {
            avio_closep(&container->pb);
            avformat_free_context(container);
        }
    }
    EncodedFile(const EncodedFile &) = delete;
    EncodedFile &operator=(const EncodedFile &) = delete;

    bool isMade() const { return container && encoder && stream && frame && packet; }
    const AVCodec &codec() const { return *m_codec; }

    /// Opens the encoder as it has been set up, with `options`, and the file, and writes the container's header with
    /// `muxerOptions`.
    bool open(AVDictionary **options = nullptr, AVDictionary **muxerOptions = nullptr)
    {
        if (container->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder, m_codec, options) < 0
            || avcodec_parameters_from_context(stream->codecpar, encoder) < 0
            || avio_open(&container->pb, m_name.constData(), AVIO_FLAG_WRITE) < 0)
            return false;
        stream->time_base = encoder->time_base;
        return avformat_write_header(container, muxerOptions) >= 0;
    }

    /// Encodes `sent`, or with none flushes the encoder, and writes every packet that it has ready. A
    /// `packetDuration` above 0 is given to each packet, in ticks of the encoder's clock.
    bool send(const AVFrame *sent, int64_t packetDuration = 0)
    {
        if (avcodec_send_frame(encoder, sent) < 0)
            return false;
        while (avcodec_receive_packet(encoder, packet) == 0) {
            if (packetDuration > 0)
                packet->duration = packetDuration;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(container, packet) < 0)
                return false;
        }
        return true;
    }

    /// Flushes the encoder and writes the container's trailer.
    bool finish(int64_t packetDuration = 0)
    {
        return send(nullptr, packetDuration) && av_write_trailer(container) == 0;
    }

    AVFormatContext *container = nullptr;
    AVCodecContext *encoder = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;

private:
    QByteArray m_name;
    const AVCodec *m_codec;
};

/// Paints one frame's planes of YUV 4:2:0; the second argument counts the frames from 0.
using FramePainter = std::function<void(AVFrame &, int)>;

/// `frames` frames at `size` in `codec`, each painted by `paint`, in a container that the file's extension names. An
/// H.264 or MPEG-4 film has B-frames as most encoders make them, and a key frame every `keyFrameInterval` frames, or
/// without one only at its start, so that a frame well into it takes decoding all before it. False if FFmpeg could not
/// write it.
inline bool video(const QString &path, QSize size, int frames, AVCodecID codecId, const FramePainter &paint,
                  int keyFrameInterval = 0)
{
    EncodedFile file(path, codecId);
    if (!file.isMade())
        return false;
    AVCodecContext *encoder = file.encoder;
    const bool isJpeg = codecId == AV_CODEC_ID_MJPEG;
    encoder->width = size.width();
    encoder->height = size.height();
    encoder->pix_fmt = isJpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    encoder->color_range = isJpeg ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    encoder->time_base = {1, 25};
    encoder->framerate = {25, 1};
    AVDictionary *options = nullptr;
    if (codecId == AV_CODEC_ID_H264 || codecId == AV_CODEC_ID_MPEG4) {
        encoder->gop_size = keyFrameInterval > 0 ? keyFrameInterval : frames + 1;
        encoder->max_b_frames = 3;
        // Frames as unlike as these would each start a scene.
        av_dict_set(&options, "sc_threshold", "1000000000", 0);
    }
    if (codecId == AV_CODEC_ID_H264) {
        // The least interval takes a number alone.
        const QByteArray interval = keyFrameInterval > 0 ? "keyint=" + QByteArray::number(keyFrameInterval)
                                                               + ":min-keyint=" + QByteArray::number(keyFrameInterval)
                                                         : "keyint=infinite";
        av_dict_set(&options, "preset", "superfast", 0);
        av_dict_set(&options, "x264-params", "scenecut=0:" + interval, 0);
    }
    const bool isOpen = file.open(&options);
    av_dict_free(&options);
    if (!isOpen)
        return false;

    AVFrame *frame = file.frame;
    frame->format = encoder->pix_fmt;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame, 0) < 0)
        return false;
    // Every frame lasts one tick of the encoder's clock. An encoder that holds frames back leaves the duration unset,
    // and an MP4 muxer then ends the film where its last frame starts, so that a reader drops it.
    constexpr int64_t frameTicks = 1;
    for (int index = 0; index < frames; ++index) {
        if (av_frame_make_writable(frame) < 0)
            return false;
        paint(*frame, index);
        frame->pts = index;
        if (!file.send(frame, frameTicks))
            return false;
    }
    return file.finish(frameTicks);
}

/// `frames` frames of MJPEG at `size`, red on the left and blue on the right. False if FFmpeg could not write it.
inline bool halvesVideo(const QString &path, QSize size, int frames = 3)
{
    return video(path, size, frames, AV_CODEC_ID_MJPEG, [size](AVFrame &frame, int) {
        // Full-range BT.601 for red and for blue: Y, Cb, Cr.
        constexpr std::array<std::array<int, 3>, 2> sides{{{76, 85, 255}, {29, 255, 107}}};
        for (int plane = 0; plane < 3; ++plane) {
            const int shift = plane == 0 ? 0 : 1;
            const int width = (size.width() + shift) >> shift;
            for (int y = 0; y < (size.height() + shift) >> shift; ++y) {
                uchar *row = frame.data[plane] + qsizetype(y) * frame.linesize[plane];
                std::memset(row, sides[0][plane], size_t(width / 2));
                std::memset(row + width / 2, sides[1][plane], size_t(width - width / 2));
            }
        }
    });
}

/// `frames` frames of `codec` (H.264 or MPEG-4) at `size`: a grain that drifts across the picture, so that each frame
/// costs its decoder about what a frame of a real film of that size does, and a grey level that tells the frames
/// apart, from black in the first to white in the last. Key frames come as video() puts them. False if FFmpeg could not
/// write it.
inline bool driftingVideo(const QString &path, QSize size, int frames, AVCodecID codec = AV_CODEC_ID_H264,
                          int keyFrameInterval = 0)
{
    const auto paint = [size, frames](AVFrame &frame, int index) {
        constexpr int black = 16, white = 235, grain = 16;
        const int level = black + (white - black) * index / std::max(frames - 1, 1);
        for (int y = 0; y < size.height(); ++y) {
            uchar *row = frame.data[0] + qsizetype(y) * frame.linesize[0];
            for (int x = 0; x < size.width(); ++x) {
                // A hash of the block of four by four pixels, moved on by some pixels each frame.
                quint32 hash =
                    quint32((x + 7 * index) >> 2) * 0x9e3779b1u ^ quint32((y + 3 * index) >> 2) * 0x85ebca6bu;
                hash ^= hash >> 15;
                row[x] = uchar(std::clamp(level + int(hash % grain) - grain / 2, 0, 255));
            }
        }
        for (int plane = 1; plane < 3; ++plane) {
            for (int y = 0; y < (size.height() + 1) / 2; ++y)
                std::memset(frame.data[plane] + qsizetype(y) * frame.linesize[plane], 128,
                            size_t(frame.linesize[plane]));
        }
    };
    return video(path, size, frames, codec, paint, keyFrameInterval);
}

/// `seconds` of a stereo tone at 48 kHz (44.1 kHz for MP3) in `codec`, in a container that the file's extension names,
/// with the duration that its muxer states in its header. With `indexFirst`, an MP4 or MOV file has its index before
/// its data, as one made to play while it downloads has. False if FFmpeg could not write it.
inline bool sound(const QString &path, AVCodecID codecId, double seconds, bool indexFirst = false)
{
    EncodedFile file(path, codecId);
    if (!file.isMade())
        return false;
    AVCodecContext *encoder = file.encoder;
    encoder->sample_rate = codecId == AV_CODEC_ID_MP3 ? 44100 : 48000;
    encoder->sample_fmt = file.codec().sample_fmts ? file.codec().sample_fmts[0] : AV_SAMPLE_FMT_S16;
    encoder->time_base = {1, encoder->sample_rate};
    encoder->bit_rate = 128000;
    av_channel_layout_default(&encoder->ch_layout, 2);
    AVDictionary *muxerOptions = nullptr;
    if (indexFirst)
        av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    const bool isOpen = file.open(nullptr, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (!isOpen)
        return false;

    AVFrame *frame = file.frame;
    const int frameSamples = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    frame->nb_samples = frameSamples;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(frame, 0) < 0)
        return false;

    const auto format = static_cast<AVSampleFormat>(encoder->sample_fmt);
    const bool planar = av_sample_fmt_is_planar(format);
    const int64_t total = qRound64(seconds * encoder->sample_rate);
    for (int64_t start = 0; start < total; start += frameSamples) {
        if (av_frame_make_writable(frame) < 0)
            return false;
        frame->nb_samples = int(std::min<int64_t>(frameSamples, total - start));
        for (int index = 0; index < frame->nb_samples; ++index) {
            const double level = 0.3 * std::sin(2 * M_PI * 440 * double(start + index) / encoder->sample_rate);
            for (int channel = 0; channel < 2; ++channel) {
                uint8_t *at = planar ? frame->data[channel] : frame->data[0];
                const int slot = planar ? index : 2 * index + channel;
                switch (av_get_packed_sample_fmt(format)) {
                case AV_SAMPLE_FMT_S16:
                    reinterpret_cast<int16_t *>(at)[slot] = int16_t(level * 32767);
                    break;
                case AV_SAMPLE_FMT_S32:
                    reinterpret_cast<int32_t *>(at)[slot] = int32_t(level * 2147483647.0);
                    break;
                case AV_SAMPLE_FMT_FLT:
                    reinterpret_cast<float *>(at)[slot] = float(level);
                    break;
                default:
                    return false;
                }
            }
        }
        frame->pts = start;
        if (!file.send(frame))
            return false;
    }
    return file.finish();
}

} // namespace written
} // namespace qz::test
