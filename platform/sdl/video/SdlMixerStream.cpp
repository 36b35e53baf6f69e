/*
 * Plays an Ogg Vorbis or WAV file held in memory by decoding it piece by piece inside the mixer's
 * channel callback. Open picks the decoder, sets up an SDL_AudioStream that converts to the
 * target's format and speed, and seeks to the start position. From then on MixEffect calls Fill,
 * which drains the converter and asks Decode for more when it runs dry. At the end of the samples
 * a loop seeks back to 0; otherwise the converter is flushed, and once it is empty the stream is
 * finished and gives silence.
 */
#include "platform/sdl/video/SdlMixerStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioFileProbe.h"

namespace engine {
namespace {

using Handle = std::pair<const std::vector<std::uint8_t>*, size_t*>;

// vorbisfile reads the clip's bytes in memory through these.
size_t ReadBytes(void* into, size_t size, size_t count, void* source) {
    // The source is the handle OpenVorbis set up: the clip's bytes and this stream's own read
    // position.
    auto* stream = static_cast<Handle*>(source);
    const std::vector<std::uint8_t>& bytes = *stream->first;
    size_t& at = *stream->second;
    if (size == 0 || at >= bytes.size()) return 0;
    // Whole items only, as fread does: with 10 bytes left and size 4, 2 items are read and the
    // position moves by 8.
    const size_t items = std::min(count, (bytes.size() - at) / size);
    std::memcpy(into, bytes.data() + at, items * size);
    at += items * size;
    return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<Handle*>(source);
    const auto size = static_cast<ogg_int64_t>(stream->first->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(*stream->second);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    *stream->second = static_cast<size_t>(to);
    return 0;
}

long TellBytes(void* source) {
    auto* stream = static_cast<Handle*>(source);
    return static_cast<long>(*stream->second);
}

}  // namespace


SDL_AudioFormat SdlMixerStream::WavSampleFormat(std::span<const std::uint8_t> bytes) {
    const auto wav = AudioFileProbe::Wav(bytes);
    // The block size must match tightly packed samples: 2 channels of 16 bits need 4. A result of
    // 0 makes OpenWav refuse the file.
    if (!wav || wav->channels < 1 || wav->channels > 8 || wav->rate == 0 ||
        wav->blockAlign != wav->channels * wav->bitsPerSample / 8)
        return 0;
    if (wav->format == 1 && wav->bitsPerSample == 8) return AUDIO_U8;
    if (wav->format == 1 && wav->bitsPerSample == 16) return AUDIO_S16LSB;
    if (wav->format == 1 && wav->bitsPerSample == 32) return AUDIO_S32LSB;
    if (wav->format == 3 && wav->bitsPerSample == 32) return AUDIO_F32LSB;
    return 0;
}

bool SdlMixerStream::OpenVorbis(std::string& error) {
    // vorbisfile keeps the address of handle_, so the stream must not move in memory while the
    // file is open. The callbacks have no close function because bytes_ owns the data.
    handle_ = {bytes_.get(), &readAt_};
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (ov_open_callbacks(&handle_, &file_, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    // Set only after a successful open, so the destructor does not clear a file that never opened.
    fileOpen_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info || info->rate <= 0 || info->channels <= 0 || info->channels > 8) {
        error = "no usable stream header";
        return false;
    }
    rate_ = info->rate;
    channels_ = info->channels;
    // Must match what Decode asks ov_read for: signed 16-bit samples in the machine's byte order.
    sourceFormat_ = AUDIO_S16SYS;
    totalFrames_ = ov_pcm_total(&file_, -1);
    return true;
}

bool SdlMixerStream::OpenWav(std::string& error) {
    const auto wav = AudioFileProbe::Wav(*bytes_);
    sourceFormat_ = WavSampleFormat(*bytes_);
    if (!wav || sourceFormat_ == 0) {
        error = "not a WAV of samples we stream";
        return false;
    }
    wav_ = true;
    rate_ = static_cast<long>(wav->rate);
    channels_ = wav->channels;
    wavFrameBytes_ = wav->blockAlign;
    wavData_ = wav->dataOffset;
    // Drops a partial frame at the end: 4099 bytes of 4-byte frames count as 4096, which is 1024
    // frames.
    wavBytes_ = wav->dataBytes - wav->dataBytes % static_cast<size_t>(wavFrameBytes_);
    totalFrames_ = static_cast<std::int64_t>(wavBytes_ / static_cast<size_t>(wavFrameBytes_));
    return true;
}

std::unique_ptr<SdlMixerStream> SdlMixerStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                     const Target& target, double positionSeconds, float pitch,
                                                     bool loop, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "no data";
        return nullptr;
    }
    std::unique_ptr<SdlMixerStream> stream(new SdlMixerStream());
    stream->bytes_ = std::move(bytes);
    stream->loop_ = loop;
    const bool wav = AudioFileProbe::Wav(*stream->bytes_).has_value();
    if (!(wav ? stream->OpenWav(error) : stream->OpenVorbis(error))) return nullptr;
    // Speed by telling the converter the samples come faster than they do, as the whole clips'
    // resampling does: pitch rounded to hundredths.
    const long hundredths = std::lround(std::isfinite(pitch) && pitch > 0 ? pitch * 100 : 100);
    // At pitch 1.5 a 44100 Hz clip is declared as 66150 Hz, so a 44100 Hz target gets two thirds
    // as many frames. rate_ keeps the true rate, from which the start position below is worked
    // out.
    const long sourceRate = std::max(1L, stream->rate_ * std::max(1L, hundredths) / 100);
    stream->convert_ = SDL_NewAudioStream(stream->sourceFormat_, static_cast<Uint8>(stream->channels_),
                                          static_cast<int>(sourceRate), target.sampleFormat,
                                          static_cast<Uint8>(target.channels), target.frequency);
    if (!stream->convert_) {
        error = SDL_GetError();
        return nullptr;
    }
    // Unsigned 8-bit silence sits in the middle; every other format the mixer opens is signed.
    stream->silence_ = SDL_AUDIO_ISSIGNED(target.sampleFormat) ? 0 : 0x80;

    const std::int64_t total = stream->totalFrames_;
    double at = std::isfinite(positionSeconds) && positionSeconds > 0 ? positionSeconds : 0;
    auto frame = static_cast<std::int64_t>(std::llround(at * static_cast<double>(stream->rate_)));
    if (total > 0 && frame >= total) {
        if (loop) {
            // A start at 25 s in a looping 10 s clip begins at 5 s.
            frame %= total;
        } else {
            // A start at or past the end is no error: the caller gets a stream that is already
            // finished, and Fill writes only silence for it.
            stream->flushed_ = true;
            stream->finished_ = true;
            return stream;
        }
    }
    if (frame > 0 && !stream->Seek(frame)) {
        error = "cannot seek to " + std::to_string(at) + " s";
        return nullptr;
    }
    return stream;
}

// Moves only the decoder; samples already in the converter still play.
bool SdlMixerStream::Seek(std::int64_t frame) {
    if (!wav_) return ov_pcm_seek(&file_, frame) == 0;
    const auto to = static_cast<size_t>(frame) * static_cast<size_t>(wavFrameBytes_);
    if (frame < 0 || to > wavBytes_) return false;
    wavAt_ = to;
    return true;
}

SdlMixerStream::~SdlMixerStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (fileOpen_) ov_clear(&file_);
}

// False stands for the end, a decoding error and a failed put alike; Fill takes each as the end of
// the lap.
bool SdlMixerStream::Decode() {
    if (wav_) {
        // The samples are already what the converter takes: a piece of them at a time.
        const size_t piece = std::min(wavBytes_ - wavAt_, size_t{8192} / static_cast<size_t>(wavFrameBytes_) *
                                                              static_cast<size_t>(wavFrameBytes_));
        // The piece is cut to whole frames: at 12 bytes a frame it is at most 682 frames, 8184
        // bytes.
        if (piece == 0) return false;
        const int put = SDL_AudioStreamPut(convert_, bytes_->data() + wavData_ + wavAt_, static_cast<int>(piece));
        wavAt_ += piece;
        return put == 0;
    }
    char buffer[8192];
    // The limit keeps a long damaged stretch from holding up the mixer's callback.
    for (int holes = 0; holes < 16; ++holes) {
        int section = 0;
        const long got = ov_read(&file_, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a damaged page: the rest still plays
        if (got <= 0) return false;
        // A chained stream whose next part changes the layout would play as noise: it ends here.
        const vorbis_info* info = ov_info(&file_, section);
        if (!info || info->channels != channels_ || info->rate != rate_) return false;
        return SDL_AudioStreamPut(convert_, buffer, static_cast<int>(got)) == 0;
    }
    return false;
}

void SdlMixerStream::Fill(std::uint8_t* out, int length) {
    int filled = 0;
    bool lapHadData = true;
    while (filled < length && !finished_.load(std::memory_order_relaxed)) {
        // Zero before the flush means the converter needs more input, not that the sound is over.
        const int got = SDL_AudioStreamGet(convert_, out + filled, length - filled);
        if (got > 0) {
            filled += got;
            lapHadData = true;
            continue;
        }
        if (got < 0 || flushed_) {
            // Empty after the flush means the last sample has gone out. The flag is atomic because
            // SDL_mixer runs effects on the audio thread, while other threads may ask about the
            // voice.
            if (SDL_AudioStreamAvailable(convert_) == 0) finished_.store(true, std::memory_order_release);
            break;
        }
        if (Decode()) {
            lapHadData = true;
            continue;
        }
        // At the end: a loop goes on from the start through the same converter, so the lap
        // joins without a gap; a lap that gave nothing ends it rather than spinning.
        if (loop_ && lapHadData && Seek(0)) {
            lapHadData = false;
            continue;
        }
        // The converter can hold back samples while it waits for more input; the flush releases
        // this tail for the next pass to read.
        SDL_AudioStreamFlush(convert_);
        flushed_ = true;
    }
    if (filled < length) std::memset(out + filled, silence_, static_cast<size_t>(length - filled));
}

// Overwrites the channel's buffer instead of adding to it, so the chunk playing underneath is not
// heard. udata is the stream itself, which must outlive its registration as an effect.
void SdlMixerStream::MixEffect(int /*channel*/, void* stream, int length, void* udata) {
    if (udata && stream && length > 0) static_cast<SdlMixerStream*>(udata)->Fill(static_cast<std::uint8_t*>(stream), length);
}

}  // namespace engine
