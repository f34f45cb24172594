/*
 * Packs a list of images into one icon container in memory and writes it to disk. The layout is a
 * header, one directory entry per image, then the bitmaps in the same order. Entries come before
 * the data they point at, so offsets are computed from image_bytes before put_image has written
 * anything; those two must agree byte for byte. write_icon_file checks the images first, since
 * icon_file_bytes does no checking of its own.
 */
#include "platform/qt/icon_file.h"

#include <cstdint>
#include <fstream>

namespace tessaly {

namespace {

constexpr uint32_t directory_header_bytes = 6;
constexpr uint32_t directory_entry_bytes = 16;
constexpr uint32_t bitmap_header_bytes = 40;
constexpr int largest_side = 256;

// Low byte first, whatever the byte order of the machine: 0x0102 goes out as 02 01. Bits above the
// low 16 are dropped.
void put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// One bit per pixel, rounded up to a multiple of four bytes: width 16 gives 47 / 32 * 4 = 4 bytes,
// width 48 gives 79 / 32 * 4 = 8.
uint32_t mask_row_bytes(int width) { return static_cast<uint32_t>((width + 31) / 32 * 4); }

// Header, colour rows and mask rows together: 16 x 16 gives 40 + 1024 + 64 = 1128. A change to
// what put_image writes must be matched here, or later offsets point into the wrong image.
uint32_t image_bytes(const QImage& image) {
    const auto w = static_cast<uint32_t>(image.width());
    const auto h = static_cast<uint32_t>(image.height());
    return bitmap_header_bytes + w * h * 4 + mask_row_bytes(image.width()) * h;
}

void put_image(std::vector<unsigned char>& out, const QImage& source) {
    // The conversion keeps width and height, so the size computed from the source image in the
    // directory still holds for this copy.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    put32(out, bitmap_header_bytes);
    put32(out, static_cast<uint32_t>(w));
    // The height counts the colour bitmap and the mask below it.
    put32(out, static_cast<uint32_t>(2 * h));
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, image_bytes(image) - bitmap_header_bytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Rows run from the bottom up, pixels as blue, green, red, alpha.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            out.push_back(static_cast<unsigned char>(qBlue(p)));
            out.push_back(static_cast<unsigned char>(qGreen(p)));
            out.push_back(static_cast<unsigned char>(qRed(p)));
            out.push_back(static_cast<unsigned char>(qAlpha(p)));
        }
    }
    // Mask bit 1 = transparent, for readers that ignore the alpha channel.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<unsigned char> row(mask_row_bytes(w), 0);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Only alpha 0
            // counts as transparent; a faint pixel stays opaque in the mask.
            if (qAlpha(image.pixel(x, y)) == 0) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<unsigned char> icon_file_bytes(const std::vector<QImage>& images) {
    std::vector<unsigned char> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<uint32_t>(images.size()));
    // The first bitmap follows the whole directory: with two images that is 6 + 2 * 16 = 38, and
    // if the first is 16 x 16 the second starts at 38 + 1128 = 1166.
    uint32_t offset = directory_header_bytes + directory_entry_bytes * static_cast<uint32_t>(images.size());
    for (const QImage& image : images) {
        // A side of 256 is written as 0.
        out.push_back(static_cast<unsigned char>(image.width() & 0xff));
        out.push_back(static_cast<unsigned char>(image.height() & 0xff));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, image_bytes(image));
        put32(out, offset);
        offset += image_bytes(image);
    }
    for (const QImage& image : images) put_image(out, image);
    return out;
}

bool write_icon_file(const std::string& path, const std::vector<QImage>& images) {
    if (images.empty()) return false;
    for (const QImage& image : images) {
        // A directory entry has one byte per side, so 257 would be stored as 1. This is tested
        // before the file is opened, because opening truncates what was there.
        if (image.isNull() || image.width() > largest_side || image.height() > largest_side) return false;
    }
    const std::vector<unsigned char> bytes = icon_file_bytes(images);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace tessaly
