#include <outside/stillframe/StillFrame.h>
#include <outside/wireform/Conversions.h>

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace qz {

namespace {

/// Bounds the time spent on a file whose picture stream never yields a frame.
constexpr int packetLimit = 2000;
/// Threads that decode the frames between a key frame and the one asked for.
constexpr int seekingThreads = 4;
/// How many key frames a still may step back from where a seek landed.
constexpr int keyFrameSteps = 4;
/// Bounds the packets read to find where a recording's data ends.
constexpr int packetsToTheEnd = 100'000;
/// How far short of its stated end a recording may end and still count as whole: by as much, or by its longest packet.
constexpr int64_t endSlack = AV_TIME_BASE / 10;
/// Halvings of the time in which a cut recording ends, enough for tenths of a second of a day.
constexpr int searchSteps = 20;
/// The most that finding where a recording's data ends by seeking to times reads of it.
constexpr int64_t endSearchBytes = 64 << 20;
/// The last bytes of a file that are read first for the packets where its data ends, and the most: enough for the
/// longest cluster that a muxer writes, and small enough to read while the window waits.
constexpr int64_t firstTailBytes = 1 << 20;
constexpr int64_t largestTailBytes = 16 << 20;

template<auto release>
struct Release
{
    void operator()(auto *object) const { release(&object); }
};

template<typename T, auto release>
using Owned = std::unique_ptr<T, Release<release>>;

using Container = Owned<AVFormatContext, avformat_close_input>;
using Frame = Owned<AVFrame, av_frame_free>;

/// Past this count of bytes read from the file of a container that this thread works on, its reads are refused.
thread_local int64_t readLimit = std::numeric_limits<int64_t>::max();

int refusesFurtherReads(void *opened)
{
    const AVIOContext *io = static_cast<AVFormatContext *>(opened)->pb;
    return io && io->bytes_read > readLimit;
}

/// Refuses the container's reads, while it exists, once `bytes` more have been read; tells whether it has.
class ReadBudget
{
public:
    ReadBudget(const AVFormatContext &container, int64_t bytes)
        : m_container(container)
        , m_limit(av_sat_add64(container.pb ? container.pb->bytes_read : 0, bytes))
        , m_enclosing(std::exchange(readLimit, m_limit))
    {}
    ~ReadBudget() { readLimit = m_enclosing; }
    ReadBudget(const ReadBudget &) = delete;
    ReadBudget &operator=(const ReadBudget &) = delete;

    bool isSpent() const { return m_container.pb && m_container.pb->bytes_read > m_limit; }

private:
    const AVFormatContext &m_container;
    const int64_t m_limit;
    const int64_t m_enclosing;
};

bool isAllocatable(QSize size)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    return !size.isEmpty() && (limit == 0 || qint64(size.width()) * size.height() <= limit / 4);
}

bool isLocalFile(const QUrl &url)
{
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

/// Only the header is read: the streams that it declares, and what it says of them.
Container openContainer(const QString &path)
{
    // The prefix keeps a colon in the name from being taken for a protocol. The lists shut out the network and the
    // formats whose content names further files to open.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist",
                "aac,ac3,aiff,asf,avi,caf,dv,flac,flv,gif,h264,hevc,m4v,matroska,mov,mp3,mpeg,mpegts,mpegvideo,mxf,"
                "ogg,wav",
                0);
    AVFormatContext *opened = avformat_alloc_context();
    if (opened)
        opened->interrupt_callback = {refusesFurtherReads, opened};
    // Frees the context where it fails.
    avformat_open_input(&opened, ("file:" + path.toUtf8()).constData(), nullptr, &options);
    av_dict_free(&options);

    return Container(opened);
}

/// Moves to the key frame before `seconds`, and returns that time on the stream's own clock.
int64_t seekTo(AVFormatContext *container, int stream, double seconds)
{
    constexpr double longestFilm = 1e6;
    const AVStream &video = *container->streams[stream];
    const int64_t start = video.start_time == AV_NOPTS_VALUE ? 0 : video.start_time;
    const int64_t offset = av_rescale_q(qRound64(std::min(seconds, longestFilm) * 1000), {1, 1000}, video.time_base);
    const int64_t time = av_sat_add64(start, offset);
    av_seek_frame(container, stream, time, AVSEEK_FLAG_BACKWARD);
    return time;
}

/// How many times a decoder may halve the frame, where it can, and still cover `size`.
int reductionFor(const AVCodec &codec, const AVCodecParameters &stream, QSize size)
{
    int halvings = 0;
    while (halvings < codec.max_lowres && (stream.width >> (halvings + 1)) >= size.width()
           && (stream.height >> (halvings + 1)) >= size.height())
        ++halvings;
    return halvings;
}

/// Decodes from where `container` stands: the frame shown at `wanted` on the stream's clock, else the first after it,
/// else the last. `keyTime` gets the decoding time of the first key frame read, if any.
Frame decodeFrom(AVFormatContext *container, AVCodecContext *decoder, int stream, int64_t wanted, int64_t &keyTime)
{
    const Owned<AVPacket, av_packet_free> packet(av_packet_alloc());
    if (!packet)
        return {};
    Frame shown;
    const auto reachesWantedTime = [&] {
        for (Frame next(av_frame_alloc()); next && avcodec_receive_frame(decoder, next.get()) == 0;
             next.reset(av_frame_alloc())) {
            const int64_t time = next->best_effort_timestamp;
            if (!shown || time <= wanted)
                shown = std::move(next);
            if (time >= wanted)
                return true;
        }
        return false;
    };

    keyTime = AV_NOPTS_VALUE;
    for (int count = 0; count < packetLimit && av_read_frame(container, packet.get()) >= 0; ++count) {
        if (packet->stream_index == stream) {
            if (keyTime == AV_NOPTS_VALUE && packet->flags & AV_PKT_FLAG_KEY)
                keyTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            avcodec_send_packet(decoder, packet.get());
        }
        av_packet_unref(packet.get());
        if (reachesWantedTime())
            return shown;
    }

    // A decoder that reorders frames may still hold the last ones, or all of a very short film.
    avcodec_send_packet(decoder, nullptr);
    reachesWantedTime();
    return shown;
}

/// The frame at `seconds`, decoded at no less than `size` where the decoder can decode at less than the whole.
Frame decodeFrame(AVFormatContext *container, double seconds, QSize size)
{
    const AVCodec *codec = nullptr;
    const int stream = av_find_best_stream(container, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0)
        return {};

    const AVCodecParameters &parameters = *container->streams[stream]->codecpar;
    const Owned<AVCodecContext, avcodec_free_context> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), &parameters) < 0)
        return {};
    decoder->lowres = reductionFor(*codec, parameters, size);
    // A frame well into the film takes decoding every frame from the key frame before it, which frame threads share
    // out; at the start they would only delay the first frame.
    if (seconds > 0) {
        decoder->thread_count = seekingThreads;
        decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};

    int64_t keyTime = AV_NOPTS_VALUE;
    if (seconds <= 0)
        return decodeFrom(container, decoder.get(), stream, std::numeric_limits<int64_t>::min(), keyTime);

    // A container may find a key frame by the time at which it is decoded. With B-frames that comes before the time at
    // which it is shown, so the seek may land on one that is shown only after `seconds`, with the frame asked for made
    // from the key frame before it.
    const int64_t wanted = seekTo(container, stream, seconds);
    Frame shown;
    for (int step = 0; step < keyFrameSteps; ++step) {
        const int64_t reached = keyTime;
        Frame found = decodeFrom(container, decoder.get(), stream, wanted, keyTime);
        if (found && (!shown || found->best_effort_timestamp < shown->best_effort_timestamp))
            shown = std::move(found);
        if (!shown || shown->best_effort_timestamp <= wanted || keyTime == AV_NOPTS_VALUE
            || (reached != AV_NOPTS_VALUE && keyTime >= reached)
            || av_seek_frame(container, stream, keyTime - 1, AVSEEK_FLAG_BACKWARD) < 0)
            break;
        avcodec_flush_buffers(decoder.get());
    }
    return shown;
}

/// Null if there is none. A song's cover picture is no picture stream.
AVStream *mainStream(AVFormatContext *container, AVMediaType type)
{
    const int index = av_find_best_stream(container, type, -1, -1, nullptr, 0);
    AVStream *stream = index < 0 ? nullptr : container->streams[index];
    return stream && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? stream : nullptr;
}

QImage toImage(const AVFrame &frame, QSize size)
{
    const auto format = static_cast<AVPixelFormat>(frame.format);
    const std::unique_ptr<SwsContext, decltype(&sws_freeContext)> scaler(
        sws_getContext(frame.width, frame.height, format, size.width(), size.height(), AV_PIX_FMT_RGB32,
                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr),
        sws_freeContext);
    // The scaler's vector code may write past the end of a row, so it gets a padded buffer of FFmpeg's own.
    const Frame scaled(av_frame_alloc());
    if (!scaler || !scaled)
        return {};
    scaled->format = AV_PIX_FMT_RGB32;
    scaled->width = size.width();
    scaled->height = size.height();
    if (av_frame_get_buffer(scaled.get(), 0) < 0)
        return {};

    constexpr int unity = 1 << 16;
    const int *coefficients = sws_getCoefficients(frame.colorspace);
    sws_setColorspaceDetails(scaler.get(), coefficients, frame.color_range == AVCOL_RANGE_JPEG, coefficients, 1, 0,
                             unity, unity);
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, scaled->data, scaled->linesize) <= 0)
        return {};

    const bool hasAlpha = av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_ALPHA;
    return QImage(scaled->data[0], size.width(), size.height(), scaled->linesize[0],
                  hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
        .copy();
}

bool isKnown(AVRational rate)
{
    return rate.num > 0 && rate.den > 0;
}

/// Reading the streams works out the rate from the frames' times; a header may only state it.
AVRational frameRateOf(AVFormatContext &container, AVStream &video)
{
    const AVRational guessed = av_guess_frame_rate(&container, &video, nullptr);
    return isKnown(guessed) ? guessed : video.avg_frame_rate;
}

/// In AV_TIME_BASE units: the container's, or that of its longest main stream.
int64_t durationOf(const AVFormatContext &container, std::initializer_list<const AVStream *> streams)
{
    if (container.duration != AV_NOPTS_VALUE)
        return container.duration;
    int64_t longest = AV_NOPTS_VALUE;
    for (const AVStream *stream : streams) {
        if (stream && stream->duration != AV_NOPTS_VALUE)
            longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q));
    }
    return longest;
}

/// The main streams, those of picture and sound, each of them null where there is none.
using Streams = std::span<const AVStream *const>;

/// The span of the main streams that packets cover from a point on, in AV_TIME_BASE units from their start.
struct PacketReach
{
    /// Where the last packet read ends; none if no packet was read.
    std::optional<int64_t> end;
    /// The longest that one of the packets read lasts.
    int64_t longestPacket = 0;
};

std::optional<PacketReach> reachOfPackets(AVFormatContext &container, Streams streams, std::optional<int64_t> until);

/// Reads packets from a seek to `time` (AV_TIME_BASE units from the start) on, to the file's end, or only until one
/// reaches `time` with `untilReached`. None where the container cannot seek there.
std::optional<PacketReach> reachFrom(AVFormatContext &container, const AVStream &seeking, Streams streams, int64_t time,
                                     bool untilReached)
{
    const auto startOf = [](const AVStream &stream) {
        return stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    };
    const int64_t target = av_sat_add64(startOf(seeking), av_rescale_q(time, AV_TIME_BASE_Q, seeking.time_base));
    if (av_seek_frame(&container, seeking.index, target, AVSEEK_FLAG_BACKWARD) < 0)
        return std::nullopt;
    return reachOfPackets(container, streams, untilReached ? std::optional(time) : std::nullopt);
}

/// Reads packets from where the container stands to the file's end, or only until one reaches `until` (AV_TIME_BASE
/// units from the start).
std::optional<PacketReach> reachOfPackets(AVFormatContext &container, Streams streams, std::optional<int64_t> until)
{
    const auto startOf = [](const AVStream &stream) {
        return stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    };
    const Owned<AVPacket, av_packet_free> packet(av_packet_alloc());
    if (!packet)
        return std::nullopt;
    PacketReach reach;
    for (int count = 0; count < packetsToTheEnd && av_read_frame(&container, packet.get()) >= 0; ++count) {
        const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        for (const AVStream *stream : streams) {
            if (!stream || packet->stream_index != stream->index || stamp == AV_NOPTS_VALUE)
                continue;
            const int64_t ends =
                av_rescale_q(stamp - startOf(*stream) + packet->duration, stream->time_base, AV_TIME_BASE_Q);
            reach.end = std::max(reach.end.value_or(ends), ends);
            reach.longestPacket =
                std::max(reach.longestPacket, av_rescale_q(packet->duration, stream->time_base, AV_TIME_BASE_Q));
        }
        av_packet_unref(packet.get());
        if (until && reach.end >= until)
            break;
    }
    return reach;
}

/// Whether packets read after a jump by bytes to anywhere in the file tell where they lie: a Matroska or WebM cluster
/// states its time, and the reader finds the next one after a jump. Elsewhere such a packet has no time, or one counted
/// from the jump, or the reader keeps what it knew from before the jump.
bool tellsTimeAfterAJump(const AVFormatContext &container)
{
    return QByteArrayView(container.iformat->name) == "matroska,webm";
}

/// The end that packets reaching as far as `last` show, for a header that states `stated`: the header is right where
/// they reach its end, give or take the last packet's span. A `guessed` duration, which the header does not state but
/// the reader reckons from the file's size, is never right: the packets tell.
int64_t endWithin(const PacketReach &last, int64_t stated, bool guessed)
{
    if (guessed)
        return *last.end;
    return *last.end + std::max(last.longestPacket, endSlack) >= stated ? stated : std::min(*last.end, stated);
}

/// Where the data ends, from the packets in the last bytes of the file: a file cut short ends with what was left of
/// its data, and a whole one with its last packets and perhaps an index. None where the container cannot jump by bytes
/// or the last `largestTailBytes` hold no packet of the main streams, and where the header states no duration.
std::optional<int64_t> dataEndFromTail(const QString &path, Streams streams, int64_t stated, bool guessed)
{
    if (stated <= 0)
        return std::nullopt;
    for (int64_t tail = firstTailBytes;; tail *= 2) {
        // Opened anew for each jump: a reader that has read packets before a jump reads on as if within the cluster
        // that it left, or goes back to where it last knew its place.
        const Container container = openContainer(path);
        const int64_t size = container && container->pb ? avio_size(container->pb) : -1;
        if (size <= 0 || container->iformat->flags & AVFMT_NO_BYTE_SEEK)
            return std::nullopt;
        // The packets read first would else become the streams' start.
        std::vector<const AVStream *> same;
        for (const AVStream *stream : streams) {
            AVStream *opened =
                stream && unsigned(stream->index) < container->nb_streams ? container->streams[stream->index] : nullptr;
            if (opened)
                opened->start_time = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
            same.push_back(opened);
        }
        const ReadBudget budget(*container, 2 * tail);
        if (av_seek_frame(container.get(), -1, std::max<int64_t>(0, size - tail), AVSEEK_FLAG_BYTE) < 0)
            return std::nullopt;
        const std::optional<PacketReach> last = reachOfPackets(*container, same, std::nullopt);
        if (last && last->end && !budget.isSpent())
            return endWithin(*last, stated, guessed);
        if (tail >= size || tail >= largestTailBytes)
            return std::nullopt;
    }
}

/// dataEnd() without a bound on what it reads.
std::optional<int64_t> dataEndWithin(AVFormatContext &container, Streams streams, int64_t stated, bool guessed)
{
    const AVStream *seeking = nullptr;
    for (const AVStream *stream : streams)
        seeking = seeking ? seeking : stream;
    if (!seeking || stated <= 0 || !reachFrom(container, *seeking, streams, 0, true))
        return std::nullopt;

    // The header is right where the packets reach its end, give or take the last packet's span.
    const int64_t nearEnd = std::max<int64_t>(0, stated - AV_TIME_BASE);
    if (const std::optional<PacketReach> last = reachFrom(container, *seeking, streams, nearEnd, false);
        last && last->end >= nearEnd)
        return endWithin(*last, stated, guessed);

    // The data ends before the last second: halve the span in which it ends, then read to the end from where it
    // still held packets.
    int64_t held = 0;
    int64_t gone = nearEnd;
    for (int step = 0; step < searchSteps && gone - held > AV_TIME_BASE / 10; ++step) {
        const int64_t middle = held + (gone - held) / 2;
        const std::optional<PacketReach> reach = reachFrom(container, *seeking, streams, middle, true);
        (reach && reach->end >= middle ? held : gone) = middle;
    }
    const std::optional<PacketReach> last = reachFrom(container, *seeking, streams, held, false);
    return last && last->end ? endWithin(*last, stated, guessed) : 0;
}

/// Whether the container's index shows, with nothing read, that the file holds the data of the main streams to the end
/// that the header states: each of them has an index that gives every entry's size, whose entries all lie wholly within
/// the file, and whose times, from the first to the last and that one's span, reach that end, give or take `endSlack`.
/// An index written before the data still lists what a cut took away, hence its bytes; one of key frames alone, or of
/// the packets read so far, gives no sizes or ends too soon, and tells nothing.
bool indexShowsWhole(AVFormatContext &container, Streams streams, int64_t stated)
{
    const int64_t size = container.pb ? avio_size(container.pb) : -1;
    bool anyStream = false;
    for (const AVStream *main : streams) {
        if (!main)
            continue;
        AVStream *stream = container.streams[main->index];
        const int count = avformat_index_get_entries_count(stream);
        if (count <= 0 || size <= 0)
            return false;
        int64_t first = std::numeric_limits<int64_t>::max();
        int64_t last = std::numeric_limits<int64_t>::min();
        int64_t beforeLast = std::numeric_limits<int64_t>::min();
        for (int index = 0; index < count; ++index) {
            const AVIndexEntry *entry = avformat_index_get_entry(stream, index);
            if (!entry || entry->size <= 0 || entry->pos < 0 || entry->pos > size - entry->size)
                return false;
            first = std::min(first, entry->timestamp);
            if (entry->timestamp > last)
                beforeLast = std::exchange(last, entry->timestamp);
            else
                beforeLast = std::max(beforeLast, entry->timestamp);
        }
        const int64_t reach = av_rescale_q(last - first, stream->time_base, AV_TIME_BASE_Q);
        const int64_t lastSpan =
            count > 1 ? av_rescale_q(last - beforeLast, stream->time_base, AV_TIME_BASE_Q) : int64_t(0);
        if (av_sat_add64(reach, std::max(lastSpan, endSlack)) < stated)
            return false;
        anyStream = true;
    }
    return anyStream;
}

/// Where the data of the main streams really ends, in AV_TIME_BASE units, for a header that states `stated`: a file
/// cut short keeps a header that states the whole. Nothing is read where the index shows that the file holds every
/// packet to that end; else only packets are read, none decoded: those of the last second the header states, and where
/// the file ends before that, a few at each step of a search for the last that it holds.
/// A container without an index finds a time by reading every packet before it, as does one whose index was at the end
/// of what was cut off: where its packets state their times, those in the last bytes of the file tell where its data
/// ends. None where the container cannot seek, and where neither way finds the end within what it may read, which
/// leaves the header's word; `beyondReach` tells the latter.
std::optional<int64_t> dataEnd(AVFormatContext &container, const QString &path, Streams streams, int64_t stated,
                               bool guessed, bool &beyondReach)
{
    beyondReach = false;
    if (!guessed && stated > 0 && indexShowsWhole(container, streams, stated))
        return stated;
    const bool hasIndex = std::ranges::any_of(
        streams, [](const AVStream *stream) { return stream && avformat_index_get_entries_count(stream) > 0; });
    if (tellsTimeAfterAJump(container) && !hasIndex)
        return dataEndFromTail(path, streams, stated, guessed);
    std::optional<int64_t> end;
    {
        const ReadBudget budget(container, endSearchBytes);
        end = dataEndWithin(container, streams, stated, guessed);
        beyondReach = budget.isSpent();
        if (beyondReach)
            end.reset();
    }
    if (!end && tellsTimeAfterAJump(container))
        end = dataEndFromTail(path, streams, stated, guessed);
    beyondReach = beyondReach && !end;
    return end;
}

/// Whether the header states every fact of the main streams, so that no packet need be read.
bool headerTellsAll(AVFormatContext &container, AVStream *video, AVStream *audio)
{
    // Without a header, streams may still turn up among the packets.
    if (container.ctx_flags & AVFMTCTX_NOHEADER || (!video && !audio)
        || durationOf(container, {video, audio}) == AV_NOPTS_VALUE)
        return false;
    for (const AVStream *stream : {video, audio}) {
        if (stream && stream->codecpar->codec_id == AV_CODEC_ID_NONE)
            return false;
    }
    const bool tellsPicture =
        !video
        || (video->codecpar->width > 0 && video->codecpar->height > 0 && isKnown(frameRateOf(container, *video)));
    return tellsPicture && (!audio || audio->codecpar->ch_layout.nb_channels > 0);
}

/// The container with what it says of its main streams: from its header where that says all, which spares decoding
/// the first frame of a large film once more, and else from the first packets.
Container openDescribed(const QString &path)
{
    Container container = openContainer(path);
    if (container
        && !headerTellsAll(*container, mainStream(container.get(), AVMEDIA_TYPE_VIDEO),
                           mainStream(container.get(), AVMEDIA_TYPE_AUDIO))
        && avformat_find_stream_info(container.get(), nullptr) < 0)
        container.reset();
    return container;
}

/// Whether `stream` decodes to a frame with content within the first packets. A frame that the decoder made up in part,
/// for data that it could not decode, does not count.
bool firstPacketsDecode(AVFormatContext *container, const AVStream &stream)
{
    const AVCodec *codec = avcodec_find_decoder(stream.codecpar->codec_id);
    const Owned<AVCodecContext, avcodec_free_context> decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    const Owned<AVPacket, av_packet_free> packet(av_packet_alloc());
    const Frame frame(av_frame_alloc());
    if (!decoder || !packet || !frame || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return false;

    const auto gaveContent = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const bool whole = !(frame->flags & AV_FRAME_FLAG_CORRUPT) && frame->decode_error_flags == 0;
            const bool content = stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO
                                     ? frame->nb_samples > 0
                                     : frame->width > 0 && frame->height > 0;
            av_frame_unref(frame.get());
            if (whole && content)
                return true;
        }
        return false;
    };
    for (int count = 0; count < packetLimit && av_read_frame(container, packet.get()) >= 0; ++count) {
        if (packet->stream_index == stream.index)
            avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        if (gaveContent())
            return true;
    }
    avcodec_send_packet(decoder.get(), nullptr);
    return gaveContent();
}

} // namespace

/// A strip of film, centred on a dark ground.
QImage filmIcon(QSize size)
{
    if (!isAllocatable(size))
        return {};
    QImage icon(size, QImage::Format_RGB32);
    if (icon.isNull())
        return icon;
    icon.fill(QColor(48, 48, 48));

    QPainterPath film;
    film.addRoundedRect(-10, -8, 20, 16, 1.5, 1.5);
    film.addRect(-5.5, -6, 11, 12);
    for (int hole = 0; hole < 4; ++hole) {
        film.addRect(-8.75, -6 + 3.3 * hole, 2, 2);
        film.addRect(6.75, -6 + 3.3 * hole, 2, 2);
    }

    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(icon.rect()).center());
    const double scale = std::min(size.width(), size.height()) / 36.0;
    painter.scale(scale, scale);
    painter.fillPath(film, QColor(160, 160, 160));
    return icon;
}

QImage stillFrame(const QUrl &url, QSize size, double seconds, QSize *decodedSize)
{
    if (!isAllocatable(size) || !isLocalFile(url))
        return {};
    const Container container = openDescribed(url.toLocalFile());
    const Frame frame = container ? decodeFrame(container.get(), seconds, size) : Frame();
    if (!frame)
        return {};
    if (decodedSize)
        *decodedSize = {frame->width, frame->height};
    return toImage(*frame, size);
}

QImage imageWithPreviewOfFile(const QUrl &url, QSize size, bool fallbackToIcon)
{
    const QImage frame = stillFrame(url, size);
    return frame.isNull() && fallbackToIcon && isLocalFile(url) ? filmIcon(size) : frame;
}

std::optional<RecordingFacts> recordingFacts(const QUrl &url)
{
    const Container container = isLocalFile(url) ? openDescribed(url.toLocalFile()) : Container();
    if (!container)
        return std::nullopt;
    AVStream *video = mainStream(container.get(), AVMEDIA_TYPE_VIDEO);
    AVStream *audio = mainStream(container.get(), AVMEDIA_TYPE_AUDIO);
    if (!video && !audio)
        return std::nullopt;

    RecordingFacts facts;
    for (const AVStream *stream : {video, audio}) {
        if (stream)
            facts.codecs << QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id)).toUpper();
    }
    // Ogg keeps its tags with the stream.
    for (const AVDictionary *tags : {audio ? audio->metadata : nullptr, container->metadata}) {
        // Every character kept, a byte-order mark at the start too, as in a message's text.
        if (const AVDictionaryEntry *artist = av_dict_get(tags, "artist", nullptr, 0))
            facts.artist = wire::fromProtoText(artist->value);
    }
    if (video) {
        facts.frameSize = {video->codecpar->width, video->codecpar->height};
        facts.frameRate = isKnown(frameRateOf(*container, *video)) ? av_q2d(frameRateOf(*container, *video)) : 0;
    }
    if (audio)
        facts.channelCount = audio->codecpar->ch_layout.nb_channels;
    // Last, since it moves through the file.
    const int64_t stated = std::max<int64_t>(0, durationOf(*container, {video, audio}));
    const bool guessed = container->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    const std::array<const AVStream *, 2> main{video, audio};
    bool beyondReach = false;
    const std::optional<int64_t> end = dataEnd(*container, url.toLocalFile(), main, stated, guessed, beyondReach);
    // Where the header states no duration, and the packets' end lies beyond what may be read to find it, as in a file
    // whose index was cut off with its end, nothing tells how long it lasts: it counts as damaged.
    if (guessed && beyondReach)
        return std::nullopt;
    facts.duration = double(end.value_or(stated)) / AV_TIME_BASE;
    return facts;
}

bool streamDecodes(const QUrl &url, RecordingStream kind)
{
    const AVMediaType type = kind == RecordingStream::picture ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    const Container container = isLocalFile(url) ? openDescribed(url.toLocalFile()) : Container();
    const AVStream *stream = container ? mainStream(container.get(), type) : nullptr;
    return stream && firstPacketsDecode(container.get(), *stream);
}

} // namespace qz
