/*
 * Ties each image type to its preparation, header check and decoder, and finds a type's row by
 * walking the table.
 */
#include "platform/graph/Formats.h"

#include "archive/Archive.h"

namespace {

// DIB shares BMP's check and decoder, once DibToBmp has added the file header.
const ImageFormat kFormats[] = {
    {IMAGE_BMP, nullptr, nullptr, CheckBmp, DecodeBmp},
    {IMAGE_DIB, DibToBmp, "not a DIB", CheckBmp, DecodeBmp},
    {IMAGE_PCX, nullptr, nullptr, CheckPcx, DecodePcx},
    {IMAGE_GIF, nullptr, nullptr, CheckGif, DecodeGif},
    {IMAGE_JPG, nullptr, nullptr, CheckJpg, DecodeJpeg},
};

}  // namespace

const ImageFormat* FindImageFormat(int32_t type) {
    for (const ImageFormat& f : kFormats)
        if (f.type == type) return &f;
    return nullptr;
}
