#pragma once
// The decoders behind a stream. A file is opened as the format its name says and as nothing else:
// ".wav" as RIFF WAVE with one or two channels (libsndfile), ".mp3" and ".mp2" as MPEG audio
// (libmpg123), ".ogg" as Ogg Vorbis (libvorbisfile). A header's claim never stands in for the
// audio: the MPEG decoder walks every frame once. The WAV and Ogg decoders, and the MPEG decoder of
// a file small enough, know the true length when they open; a long MPEG file opens with an
// estimate and is walked in the background (see settledFrames).
//
// Only the reader thread calls read and seek after the open; a decoder is used by one thread at a
// time.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace snd {

// Why an open was refused, for a caller that tells the user.
enum class OpenRefusal {
    None,
    NoFile,       // missing or unreadable
    NotRegular,   // a folder, a pipe or a device named like a track
    EmptyFile,    // zero bytes
    NotAudio,     // the name is not one of .wav, .mp3, .mp2, .ogg
    WrongFormat,  // the bytes are not the format the name says
    Channels,     // a WAV with more than two channels
    Streams,      // an Ogg file of more than one logical stream (chained or multiplexed)
    Damaged,      // the format's header or first audio does not decode, or it holds no audio
};
// A short text for the user ("damaged file"), empty for None.
const char* refusalText(OpenRefusal why);

class Decoder {
  public:
    virtual ~Decoder() = default;
    int64_t frames() const { return m_frames; }
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }

    // Up to n frames, interleaved in the file's channel order, full scale -1..1. Fewer than n only
    // at the end or where the file stops decoding; never negative. Whatever the file holds, every
    // sample given is finite and within full scale: one that is not a number or infinite comes out
    // as 0, one beyond full scale as full scale, so no converter or effect state behind the decoder
    // is ever poisoned and a float file's huge values do not play as a full-scale block.
    long read(float* out, long n);
    // The next read starts at `frame` (0 <= frame < frames()); false when the file cannot get there.
    virtual bool seek(int64_t frame) = 0;
    // Frames a seek should start before its place and decode away, for decoders that give silence
    // right after a seek until their state is rebuilt.
    virtual int64_t seekPreroll() const { return 0; }
    // The true length in frames, or -1 while it is still being found (frames() is then an estimate,
    // longer or shorter). Any thread.
    virtual int64_t settledFrames() const { return m_frames; }
    // The length is an MPEG file's headers' (MpegLength::Header), not the walk's.
    virtual bool lengthFromHeaders() const { return false; }
    // Reader thread: takes what the background walk left for this decoder (its seek index) once the
    // walk has ended; true when nothing is left to take. `reopened` is set when the decoder had to
    // start again from the file's start (the next read needs a seek).
    virtual bool adoptWalk(bool* reopened) {
        (void)reopened;
        return true;
    }

  protected:
    // The format's own decoding, for read.
    virtual long decode(float* out, long n) = 0;

    int64_t m_frames = 0;
    int m_rate = 0;
    int m_channels = 0;
    // The format's samples cannot leave full scale (integers scaled by the library): read need not
    // look.
    bool m_withinFullScaleByFormat = false;
};

// How an MPEG file's length is found at its open:
// - Open: walked inside the open when the file is small enough, else estimated and walked in the
//   background (what a stream to play wants);
// - Walk: walked inside the open whatever its size (a probe that runs off the user interface's
//   thread and wants the true length);
// - Header: from its headers where they agree with the file (MpegHeader.h), not walked; where
//   they do not, the open gives nullptr with the reason None. Such a decoder is for its length.
enum class MpegLength { Open, Walk, Header };

// nullptr and the reason when the file is refused.
std::unique_ptr<Decoder> openDecoder(const std::string& path, OpenRefusal* why,
                                     MpegLength how = MpegLength::Open);

// Inside the decoders.

// Who a file is, for a walk kept from an earlier open: the same identity means the same bytes
// (the device, the inode, the size and the times of the last change to its data and to its entry).
struct FileIdentity {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of an open file; false when it cannot be told.
bool identityOf(FILE* f, FileIdentity* id);

// MPEG files up to this size are walked inside their open; larger ones in the background.
inline constexpr int64_t kMpegWalkInsideOpenBytes = int64_t{32} << 20;
// For tests: MPEG files up to `bytes` are walked inside their open (the default above); while
// held, the background walks wait.
void setMpegWalkInsideOpen(int64_t bytes);
void holdMpegWalks(bool held);

std::unique_ptr<Decoder> openWavDecoder(const std::string& path, OpenRefusal* why);
std::unique_ptr<Decoder> openMpegDecoder(const std::string& path, OpenRefusal* why,
                                         MpegLength how = MpegLength::Open);
std::unique_ptr<Decoder> openOggDecoder(const std::string& path, OpenRefusal* why);

}  // namespace snd
