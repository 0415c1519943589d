// Image: PNG through libpng's simplified interface, JPEG through libjpeg-turbo.
#include "platform/gdi/Image.h"

#include "platform/gdi/GdiInternal.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <jpeglib.h>

namespace platform {

namespace {

// Writes through a temporary file in the same folder, renamed into place when complete.
template <typename Writer>
bool WriteAtomically(const char* path, std::string& error, Writer write)
{
    // The image is written to path plus ".partial" and renamed over path only after the writer
    // succeeds, so a failed save removes the partial file and leaves any existing file at path as
    // it was.
    std::string temp = std::string(path) + ".partial";
    if (!write(temp.c_str())) {
        std::remove(temp.c_str());
        return false;
    }
    // The temporary file sits beside the destination, so std::rename replaces the destination in
    // one step; a failed rename records errno as the last error and in the message, then drops the
    // temporary file.
    if (std::rename(temp.c_str(), path) != 0) {
        SetLastError(ErrorFromErrno(errno));
        error = std::string("cannot rename into ") + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Reads the whole file into data; only a failure to open is reported, and an empty file gives
// empty data and true.
bool ReadFile(const char* path, std::vector<unsigned char>& data, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot open ") + path;
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// manager must stay the first member: libjpeg holds a pointer to it, and JpegErrorExit casts that
// pointer back to the whole JpegError to reach jump and message.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Warnings (a truncated file ...) are not printed; a fatal one reaches JpegErrorExit.
void JpegQuiet(j_common_ptr) {}

// Replaces libjpeg's fatal-error handler: it formats the message into the JpegError and longjmps
// to the setjmp in LoadJpeg or SaveJpeg, so it never returns to libjpeg.
void JpegErrorExit(j_common_ptr info)
{
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

} // namespace

// Negative sizes become 0, giving an empty image; each pixel starts as 0xFF000000, opaque black,
// with alpha in the top byte, then red, green and blue.
Image::Image(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height, 0xFF000000u)
{
}

// The format comes from the file's leading bytes, not its name: the PNG signature needs at least 8
// bytes, and JPEG's 0xFF 0xD8 marker needs at least 3. Any failure resets the image and sets
// m_error.
bool Image::Load(const char* path)
{
    std::vector<unsigned char> data;
    if (!path || !ReadFile(path, data, m_error)) {
        Reset();
        return false;
    }
    if (data.size() >= 8 && std::memcmp(data.data(), "\x89PNG", 4) == 0)
        return LoadPng(data.data(), data.size());
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8)
        return LoadJpeg(data.data(), data.size());
    Reset();
    m_error = std::string(path) + " is neither a PNG nor a JPEG file";
    return false;
}

// Unlike Load, a path that cannot be read leaves the current image unchanged; only a decoding
// failure resets it.
bool Image::LoadPng(const char* path)
{
    std::vector<unsigned char> data;
    if (!path || !ReadFile(path, data, m_error))
        return false;
    return LoadPng(data.data(), data.size());
}

// begin_read parses only the header. Setting PNG_FORMAT_BGRA makes libpng convert every PNG to
// bytes B,G,R,A, which on a little-endian machine read as one word 0xAARRGGBB.
bool Image::LoadPng(const void* data, size_t size, bool keepAlpha)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        m_error = img.message;
        Reset();
        return false;
    }
    img.format = PNG_FORMAT_BGRA;
    // The size is checked before the pixel buffer is allocated, and the read state from begin_read
    // is freed on this path.
    if (!Surface::SizeAllowed(img.width, img.height)) {
        png_image_free(&img);
        Reset();
        m_error = "image too large";
        return false;
    }
    Image result(static_cast<int>(img.width), static_cast<int>(img.height));
    // A row stride of 0 tells libpng the rows are packed, width times 4 bytes each, straight into
    // the new image.
    if (!png_image_finish_read(&img, nullptr, result.m_pixels.data(), 0, nullptr)) {
        m_error = img.message;
        png_image_free(&img);
        Reset();
        return false;
    }
    // Transparent pixels are composed over white, as pictures in dialogs appear.
    for (auto& p : result.m_pixels) {
        unsigned a = p >> 24;
        if (keepAlpha)
            break;
        if (a == 255)
            continue;
        // Each channel is blended toward white by alpha: with a = 128, a black channel becomes (0
        // + 255 × 127) / 255 = 127, and a fully transparent pixel becomes white 0xFFFFFFFF. With
        // keepAlpha the loop stops at once and the pixels stay as read.
        auto mix = [a](unsigned c) { return (c * a + 255 * (255 - a)) / 255; };
        p = 0xFF000000u | (mix((p >> 16) & 0xFF) << 16) | (mix((p >> 8) & 0xFF) << 8) | mix(p & 0xFF);
    }
    *this = std::move(result);
    return true;
}

// This method is const but still writes m_error, which holds the message of the last failure.
bool Image::SavePng(const char* path) const
{
    if (IsNull() || !path) {
        m_error = "no image to save";
        return false;
    }
    return WriteAtomically(path, m_error, [&](const char* temp) {
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        img.width = static_cast<png_uint_32>(m_width);
        img.height = static_cast<png_uint_32>(m_height);
        // Opaque pictures are written without alpha; pictures with transparency (icons) keep it.
        bool alpha = std::any_of(m_pixels.begin(), m_pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0xFF; });
        // Alpha is written if any pixel is not fully opaque, so one translucent pixel keeps the
        // whole alpha channel.
        img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
        int channels = alpha ? 4 : 3;
        // Bytes are taken from each word by shifts rather than memory order: 0x80112233 becomes
        // 0x33, 0x22, 0x11, 0x80 in BGRA.
        std::vector<unsigned char> bytes(static_cast<size_t>(m_width) * m_height * channels);
        for (size_t i = 0; i < m_pixels.size(); ++i) {
            bytes[i * channels] = m_pixels[i] & 0xFF;
            bytes[i * channels + 1] = (m_pixels[i] >> 8) & 0xFF;
            bytes[i * channels + 2] = (m_pixels[i] >> 16) & 0xFF;
            if (alpha)
                bytes[i * channels + 3] = (m_pixels[i] >> 24) & 0xFF;
        }
        if (!png_image_write_to_file(&img, temp, 0, bytes.data(), 0, nullptr)) {
            m_error = img.message;
            return false;
        }
        return true;
    });
}

// Like LoadPng(path), a path that cannot be read keeps the current image.
bool Image::LoadJpeg(const char* path)
{
    std::vector<unsigned char> data;
    if (!path || !ReadFile(path, data, m_error))
        return false;
    return LoadJpeg(data.data(), data.size());
}

// Once setjmp is armed, any fatal libjpeg error returns here through JpegErrorExit; that branch
// destroys the decompressor, copies the message and resets the image.
bool Image::LoadJpeg(const void* data, size_t size)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = JpegErrorExit;
    err.manager.output_message = JpegQuiet;
    Image result;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        m_error = err.message;
        Reset();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read and before decompression starts, so grayscale and colour files
    // alike come out as 3 bytes per pixel.
    info.out_color_space = JCS_RGB;
    if (!Surface::SizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        Reset();
        m_error = "image too large";
        return false;
    }
    jpeg_start_decompress(&info);
    result = Image(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    // One RGB row buffer is reused; y is read before jpeg_read_scanlines, which advances
    // output_scanline.
    std::vector<unsigned char> line(static_cast<size_t>(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        int y = static_cast<int>(info.output_scanline);
        unsigned char* rows[1] = { line.data() };
        jpeg_read_scanlines(&info, rows, 1);
        // R,G,B become one opaque word: (10, 20, 30) gives 0xFF0A141E.
        std::uint32_t* out = result.Row(y);
        for (int x = 0; x < result.m_width; ++x)
            out[x] = 0xFF000000u | (line[x * 3] << 16) | (line[x * 3 + 1] << 8) | line[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *this = std::move(result);
    return true;
}

// Quality is clamped to 1–100, so 0 gives 1 and 150 gives 100; alpha is dropped because the JPEG
// has three channels.
bool Image::SaveJpeg(const char* path, int quality) const
{
    if (IsNull() || !path) {
        m_error = "no image to save";
        return false;
    }
    quality = std::clamp(quality, 1, 100);
    return WriteAtomically(path, m_error, [&](const char* temp) {
        // The setjmp branch below also closes this file, and WriteAtomically then deletes the
        // temporary file.
        FILE* file = std::fopen(temp, "wb");
        if (!file) {
            SetLastError(ErrorFromErrno(errno));
            m_error = std::string("cannot create ") + temp + ": " + std::strerror(errno);
            return false;
        }
        jpeg_compress_struct info;
        JpegError err;
        info.err = jpeg_std_error(&err.manager);
        err.manager.error_exit = JpegErrorExit;
        err.manager.output_message = JpegQuiet;
    err.manager.output_message = JpegQuiet;
        if (setjmp(err.jump)) {
            jpeg_destroy_compress(&info);
            std::fclose(file);
            m_error = err.message;
            return false;
        }
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = static_cast<JDIMENSION>(m_width);
        info.image_height = static_cast<JDIMENSION>(m_height);
        // The input colour space must be set before jpeg_set_defaults, which chooses its defaults
        // from it.
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        std::vector<unsigned char> line(static_cast<size_t>(m_width) * 3);
        while (info.next_scanline < info.image_height) {
            const std::uint32_t* in = Row(static_cast<int>(info.next_scanline));
            for (int x = 0; x < m_width; ++x)
                line[x * 3] = (in[x] >> 16) & 0xFF, line[x * 3 + 1] = (in[x] >> 8) & 0xFF, line[x * 3 + 2] = in[x] & 0xFF;
            unsigned char* rows[1] = { line.data() };
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // Flushing and fsync put the data on disk before the rename; errno is saved at once, and a
        // close failure is reported only when nothing failed before it.
        bool ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
        int failure = ok ? 0 : errno;
        if (std::fclose(file) != 0 && ok) {
            ok = false;
            failure = errno;
        }
        if (!ok) {
            SetLastError(ErrorFromErrno(failure));
            m_error = std::string("cannot write ") + temp + ": " + std::strerror(failure);
        }
        return ok;
    });
}

// The surface's mutex is held through the copy; each row is Width × 4 bytes, both sides using
// 32-bit pixels.
bool Image::FromBitmap(HBITMAP bitmap)
{
    SurfacePtr s = gdi::SurfaceOf(bitmap);
    if (!s) {
        m_error = "not a bitmap";
        Reset();
        return false;
    }
    std::lock_guard lock(s->Mutex());
    Image result(s->Width(), s->Height());
    for (int y = 0; y < s->Height(); ++y)
        std::memcpy(result.Row(y), s->Row(y), static_cast<size_t>(s->Width()) * 4);
    *this = std::move(result);
    return true;
}

// A null image gives a null handle; otherwise the pixels are copied into a new surface of the same
// size and wrapped as a 32-bit bitmap.
HBITMAP Image::ToBitmap() const
{
    if (IsNull())
        return nullptr;
    auto s = std::make_shared<Surface>(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        std::memcpy(s->Row(y), Row(y), static_cast<size_t>(m_width) * 4);
    return gdi::CreateBitmapFromSurface(std::move(s), 32);
}

} // namespace platform
