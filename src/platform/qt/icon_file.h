// Several images in one .ico file (Qt writes only one image per file). Each image is stored
// as a 32-bit bitmap with its alpha channel and a transparency mask, which every reader of
// the format understands.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace tessaly {

// Images of at most 256 x 256; false when the file cannot be written or an image is too big.
bool write_icon_file(const std::string& path, const std::vector<QImage>& images);

// The bytes of such a file.
std::vector<unsigned char> icon_file_bytes(const std::vector<QImage>& images);

}  // namespace tessaly
