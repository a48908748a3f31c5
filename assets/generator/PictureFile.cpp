/*
 * Writes images to disk as BMP, PNG and GIF. BMP and PNG go through Qt's own image writers, while
 * GIF is assembled byte by byte. writeGif reduces the image to at most 256 colours, lzw compresses
 * the index stream through CodeWriter, and writeGif wraps the result in a GIF89a header, a global
 * colour table and sub-blocks. Every file goes through QSaveFile, so a failed write leaves any
 * existing file at that path untouched.
 */
#include "PictureFile.h"

#include <QFile>
#include <QSaveFile>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace deckmora::assets {
namespace {

// Little-endian, the byte order of GIF's 16-bit fields.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

// Through Qt's image writer of that format.
bool saveImage(const QImage& image, const std::string& path, const char* format) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, format)) return false;
    return file.commit();
}

bool saveBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        return false;
    return file.commit();
}

// Packs variable-width codes into GIF's little-endian bit stream and 255-byte sub-blocks.
class CodeWriter {
  public:
    void put(int code, int width) {
        // Codes are packed least significant bit first, each starting at the first unused bit; at
        // most 7 leftover bits plus a 12-bit code fit in bits_.
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(bits_ & 0xFF);
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    std::vector<uint8_t> finish() {
        // Pads the last partial byte with zero bits.
        if (count_ > 0) bytes_.push_back(bits_ & 0xFF);
        bits_ = 0;
        count_ = 0;
        return bytes_;
    }

  private:
    std::vector<uint8_t> bytes_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

std::vector<uint8_t> lzw(const std::vector<uint8_t>& pixels, int minCodeSize) {
    // For example, minCodeSize 2 gives clear 4, end 5, first free code 6 and a starting width of
    // 3.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    CodeWriter out;
    // table[prefix * 256 + byte] = code, 0 = absent (code 0 can never be a composite entry).
    std::vector<uint16_t> table(4096 * 256, 0);
    int width = minCodeSize + 1;
    int next = clear + 2;
    out.put(clear, width);
    if (pixels.empty()) {
        out.put(end, width);
        return out.finish();
    }
    // Single-byte strings are their own codes (the palette index), so the first pixel starts the
    // current string.
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint8_t c = pixels[i];
        const uint16_t found = table[static_cast<size_t>(prefix) * 256 + c];
        // The string plus this byte is already known, so extend it and keep reading.
        if (found != 0) {
            prefix = found;
            continue;
        }
        // Emits the longest known string, then records that string plus the byte as a new code.
        out.put(prefix, width);
        // Continuing the example, after code 8 is assigned next becomes 9, which is more than 8,
        // so width grows from 3 to 4. Once next has reached 4095, the next miss sends clear and
        // starts over at the first free code and the starting width.
        if (next < 4095) {
            table[static_cast<size_t>(prefix) * 256 + c] = static_cast<uint16_t>(next++);
            // The decoder learns each entry one code later, so it widens one code later too.
            if (next > (1 << width) && width < 12) ++width;
        } else {
            out.put(clear, width);
            std::fill(table.begin(), table.end(), 0);
            width = minCodeSize + 1;
            next = clear + 2;
        }
        prefix = c;
    }
    // The string still pending at the end is flushed before the end code.
    out.put(prefix, width);
    out.put(end, width);
    return out.finish();
}

}  // namespace

bool writeBmp(const QImage& source, const std::string& path) {
    // Qt's writer stores 32-bit pixels as 24-bit rows, bottom-up and padded to four bytes, with no
    // colour table: what the skin loaders read.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dots per inch
    image.setDotsPerMeterY(3780);
    return saveImage(image, path, "BMP");
}

bool writeGif(const QImage& source, const std::string& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    std::map<QRgb, int> palette;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    // Tries exact colours first, then clears one more low bit of each channel per round until the
    // image fits 256 colours; at drop 8 the mask leaves only black, so the last round always fits.
    for (int drop = 0; drop <= 8; ++drop) {
        // For example, at drop 2, (0xFF << 2) & 0xFF = 0xFC, spread to all three channels as
        // 0xFCFCFC, with alpha kept.
        const QRgb mask = 0xFF000000u | (((0xFFu << drop) & 0xFFu) * 0x010101u);
        palette.clear();
        bool fits = true;
        for (int y = 0; y < h && fits; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // Alpha is forced opaque, so colours differing only in alpha share one entry.
                const QRgb c = (row[x] | 0xFF000000u) & mask;
                auto it = palette.find(c);
                if (it == palette.end()) {
                    if (palette.size() == 256) {
                        fits = false;
                        break;
                    }
                    it = palette.emplace(c, static_cast<int>(palette.size())).first;
                }
                pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(it->second);
            }
        }
        if (fits) break;
    }
    // The smallest table of at least two entries that holds the palette: 5 colours give depth 3,
    // which is 8 entries.
    int depth = 1;  // colour table holds 2^depth entries
    while ((1 << depth) < static_cast<int>(palette.size())) ++depth;
    // GIF's minimum code size is at least 2, even for a two-colour table.
    const int minCodeSize = depth < 2 ? 2 : depth;

    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, static_cast<uint32_t>(w));
    put16(out, static_cast<uint32_t>(h));
    // Sets the global colour table flag, a colour resolution field of 7 and a table size of depth
    // - 1; the background index and aspect bytes follow as 0.
    out.push_back(static_cast<uint8_t>(0x80 | 0x70 | (depth - 1)));
    out.push_back(0);
    out.push_back(0);
    // Unused slots past the palette stay black.
    std::vector<QRgb> colours(static_cast<size_t>(1) << depth, 0);
    for (const auto& [colour, index] : palette) colours[static_cast<size_t>(index)] = colour;
    for (QRgb c : colours) {
        out.push_back(qRed(c));
        out.push_back(qGreen(c));
        out.push_back(qBlue(c));
    }
    // Image descriptor at 0,0 covering the whole image, with no local table and no interlacing.
    out.push_back(0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(w));
    put16(out, static_cast<uint32_t>(h));
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(minCodeSize));
    const std::vector<uint8_t> data = lzw(pixels, minCodeSize);
    // The data is split into sub-blocks of up to 255 bytes, each led by its length; a zero-length
    // block ends the data, and 0x3B ends the file.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return saveBytes(out, path);
}

// Writes the image as given, without the RGB32 conversion that the other two writers apply.
bool writePng(const QImage& image, const std::string& path) {
    return saveImage(image, path, "PNG");
}

}  // namespace deckmora::assets
