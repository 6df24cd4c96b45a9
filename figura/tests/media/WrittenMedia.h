#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QSize>
#include <QString>
#include <QtEndian>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <array>
#include <cstring>

namespace qz::test {

/// Media files of sizes that no repository should hold, written as a test runs.
namespace written {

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

/// `frames` frames of MJPEG at `size`, red on the left and blue on the right, in a container that the file's extension
/// names. False if FFmpeg could not write it.
inline bool halvesVideo(const QString &path, QSize size, int frames = 3)
{
    const QByteArray name = path.toUtf8();
    AVFormatContext *container = nullptr;
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec || avformat_alloc_output_context2(&container, nullptr, nullptr, name.constData()) < 0)
        return false;
    AVCodecContext *encoder = avcodec_alloc_context3(codec);
    AVStream *stream = avformat_new_stream(container, nullptr);
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    bool written = false;
    const auto finish = [&] {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        avio_closep(&container->pb);
        avformat_free_context(container);
        return written;
    };
    if (!encoder || !stream || !frame || !packet)
        return finish();

    encoder->width = size.width();
    encoder->height = size.height();
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    encoder->color_range = AVCOL_RANGE_JPEG;
    encoder->time_base = {1, 25};
    if (container->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder, codec, nullptr) < 0 || avcodec_parameters_from_context(stream->codecpar, encoder) < 0
        || avio_open(&container->pb, name.constData(), AVIO_FLAG_WRITE) < 0)
        return finish();
    stream->time_base = encoder->time_base;
    if (avformat_write_header(container, nullptr) < 0)
        return finish();

    frame->format = encoder->pix_fmt;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame, 0) < 0)
        return finish();
    // Full-range BT.601 for red and for blue: Y, Cb, Cr.
    constexpr std::array<std::array<int, 3>, 2> sides{{{76, 85, 255}, {29, 255, 107}}};
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int width = (size.width() + shift) >> shift;
        for (int y = 0; y < (size.height() + shift) >> shift; ++y) {
            uchar *row = frame->data[plane] + qsizetype(y) * frame->linesize[plane];
            std::memset(row, sides[0][plane], size_t(width / 2));
            std::memset(row + width / 2, sides[1][plane], size_t(width - width / 2));
        }
    }

    const auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(container, packet) < 0)
                return false;
        }
        return true;
    };
    for (int index = 0; index < frames; ++index) {
        frame->pts = index;
        if (avcodec_send_frame(encoder, frame) < 0 || !drain())
            return finish();
    }
    written = avcodec_send_frame(encoder, nullptr) >= 0 && drain() && av_write_trailer(container) == 0;
    return finish();
}

} // namespace written
} // namespace qz::test
