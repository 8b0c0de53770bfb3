/*
 * Turns canvases into image files through the Windows Imaging Component. A screenshot is encoded
 * straight into its file, while a recording goes through memory: begin opens the file, a memory
 * stream and a GIF encoder, and each add_frame encodes one image into the stream and then copies
 * the new bytes to the file. The Recording carries the state between calls: how far the stream has
 * been copied, where the last whole frame ends, and the failure that stops further frames. finish
 * lets the encoder write its ending, cuts the file after the last whole frame and releases
 * everything. Errors travel as a false result with a text in error.
 */
#include "wic_images.hpp"

#include <wincodec.h>

#include <array>
#include <cstdio>

namespace wic_images {
namespace {

// An index into the palette is one byte, so 256 entries, 0 to 255, are as many as it can name.
constexpr std::size_t PALETTE_LIMIT = 256;
constexpr std::uint8_t GIF_TRAILER = 0x3B;

// A COM interface held for the length of a scope.
template <typename Interface>
struct Held {
    Interface* pointer = nullptr;
    Held() = default;
    // No copies: two holders of one pointer would each release the same single reference.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (pointer != nullptr) pointer->Release();
    }
    // For calls that hand back a new interface through a pointer's address. Use it on an empty
    // holder only: a pointer already held would be overwritten without its Release.
    Interface** put() { return &pointer; }
    Interface* operator->() const { return pointer; }
};

// Gives a full disk the same wording whichever layer reports it, and anything else its number. A
// Win32 error wrapped as 0x80070070, for example, has the Win32 facility and code 0x70, which is
// ERROR_DISK_FULL.
std::string describe(HRESULT result) {
    char text[64];
    std::snprintf(text, sizeof text, "the imaging component said 0x%08lX", static_cast<unsigned long>(result));
    const auto code = static_cast<DWORD>(HRESULT_CODE(result));
    if (HRESULT_FACILITY(result) == FACILITY_WIN32 && (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL)) {
        return "No space left on device";
    }
    // The storage layer's own code for a full medium has another facility, so the test above does
    // not catch it.
    if (result == STG_E_MEDIUMFULL) return "No space left on device";
    return text;
}

// Notes the first failure and passes it on.
bool failed(HRESULT result, std::string& error) {
    if (SUCCEEDED(result)) return false;
    // A text already in error stays, so callers can chain calls with || and still report the step
    // that went wrong first.
    if (error.empty()) error = describe(result);
    return true;
}

// The imaging component's factory, made once for the program's life.
IWICImagingFactory* factory(std::string& error) {
    static IWICImagingFactory* made = nullptr;
    if (made != nullptr) return made;
    // In the multithreaded model: the recording's encoder is used from its own thread
    // (recording_worker.hpp). Already initialised on this thread is as good.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE);
    if (failed(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&made)),
               error)) {
        // Left null, so that the next call tries again.
        made = nullptr;
    }
    return made;
}

std::wstring wide(const std::string& text) {
    // With -1 as the length, the count includes the closing zero: "a.gif" gives 6, and the last
    // resize brings the string back to 5. Text that cannot be converted gives 0, and the result is
    // then an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, converted.data(), length);
    converted.resize(converted.size() - 1);
    return converted;
}

bool open_stream(IWICImagingFactory* images, const std::string& name, IWICStream** stream, std::string& error) {
    // The stream belongs to the caller as soon as it is created, even if opening the file on it
    // then fails; the caller's Held releases it.
    if (failed(images->CreateStream(stream), error)) return false;
    return !failed((*stream)->InitializeFromFilename(wide(name).c_str(), GENERIC_READ | GENERIC_WRITE), error);
}

bool new_frame(IWICBitmapEncoder* encoder, int width, int height, const WICPixelFormatGUID& format,
               IWICBitmapFrameEncode** frame, std::string& error) {
    Held<IPropertyBag2> options;
    // The options come back with the frame and go unchanged into Initialize, which must precede
    // the size and the format.
    if (failed(encoder->CreateNewFrame(frame, options.put()), error)) return false;
    if (failed((*frame)->Initialize(options.pointer), error)) return false;
    if (failed((*frame)->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), error)) return false;
    // SetPixelFormat overwrites its argument with the format the encoder will really use. It can
    // succeed with a different one, and the pixels handed over later would then be misread, so the
    // two are compared.
    WICPixelFormatGUID taken = format;
    if (failed((*frame)->SetPixelFormat(&taken), error)) return false;
    if (taken != format) {
        error = "the encoder does not take the pixels' format";
        return false;
    }
    return true;
}

// The canvas's rows as blue, green, red bytes, the order of Windows' 24-bit pixels.
std::vector<BYTE> blue_green_red(const canvas::Canvas& picture) {
    std::vector<BYTE> bytes;
    // Three bytes a pixel and no padding between rows; the stride write_png passes relies on this.
    bytes.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color color = canvas::pixel_at(picture, x, y);
            bytes.insert(bytes.end(), {color.b, color.g, color.r});
        }
    }
    return bytes;
}

// Each pixel's place in the palette of the frame's colours; past 256 colours, the nearest of them.
struct Palette {
    // colors and pixels run in parallel: entry i is the same colour, once as the imaging component
    // wants it and once as the canvas stores it, so that lookups compare raw pixels without
    // unpacking.
    std::array<WICColor, PALETTE_LIMIT> colors{};
    std::array<std::uint32_t, PALETTE_LIMIT> pixels{};
    // Entries from 0 up to count are in use; the rest stay zero.
    std::size_t count = 0;
};

std::uint8_t nearest(const Palette& palette, const canvas::PixelLayout& layout, std::uint32_t pixel) {
    const Color wanted = canvas::unpack(layout, pixel);
    std::size_t best = 0;
    // Above any real distance: the largest, black to white, is 3 * 255 * 255 = 195075. The first
    // entry compared therefore always replaces it.
    int best_distance = 1 << 30;
    for (std::size_t i = 0; i < palette.count; ++i) {
        const Color there = canvas::unpack(layout, palette.pixels[i]);
        const int red = wanted.r - there.r;
        const int green = wanted.g - there.g;
        const int blue = wanted.b - there.b;
        const int distance = red * red + green * green + blue * blue;
        // Strictly less, so that of two equally near colours the earlier entry wins.
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Finds the pixel's exact entry, or adds one while there is room. Entries are never moved or
// replaced, so indices already given out for this frame stay right.
std::uint8_t index_of(Palette& palette, const canvas::PixelLayout& layout, std::uint32_t pixel) {
    for (std::size_t i = 0; i < palette.count; ++i) {
        if (palette.pixels[i] == pixel) return static_cast<std::uint8_t>(i);
    }
    if (palette.count == PALETTE_LIMIT) return nearest(palette, layout, pixel);
    const Color color = canvas::unpack(layout, pixel);
    palette.pixels[palette.count] = pixel;
    // Opaque alpha, then red, green and blue from high to low: red 0x12, green 0x34, blue 0x56
    // become 0xFF123456.
    palette.colors[palette.count] = 0xFF000000u | (static_cast<WICColor>(color.r) << 16) |
                                    (static_cast<WICColor>(color.g) << 8) | color.b;
    // Returns the place just filled, then counts it. The check for a full palette above keeps that
    // place at 255 or less.
    return static_cast<std::uint8_t>(palette.count++);
}

// Fills indices with one byte a pixel, rows packed without gaps, and returns the palette they
// refer to. The palette starts empty for each frame, while the caller's vector is reused from
// frame to frame.
Palette index(const canvas::Canvas& picture, std::vector<std::uint8_t>& indices) {
    Palette palette;
    indices.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    std::size_t at = 0;
    for (int y = 0; y < picture.height; ++y) {
        // The stride counts pixels, not bytes, since the pointer steps over 32-bit values.
        const std::uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
        // Neighbouring pixels are often alike, so the last answer is kept and the palette is
        // searched only where the colour changes. Reading row[0] here requires a width of at least
        // 1.
        std::uint32_t last_pixel = row[0];
        std::uint8_t last_index = index_of(palette, picture.layout, last_pixel);
        for (int x = 0; x < picture.width; ++x) {
            if (row[x] != last_pixel) {
                last_pixel = row[x];
                last_index = index_of(palette, picture.layout, last_pixel);
            }
            indices[at++] = last_index;
        }
    }
    return palette;
}

// The frame's delay, in hundredths of a second, as the encoder's own graphic control block takes
// it; false where the encoder takes no metadata.
bool set_delay(IWICBitmapFrameEncode* frame, int delay) {
    Held<IWICMetadataQueryWriter> writer;
    if (FAILED(frame->GetMetadataQueryWriter(writer.put()))) return false;
    PROPVARIANT value;
    PropVariantInit(&value);
    // The delay is a 16-bit unsigned value, and the variant's type has to say so.
    value.vt = VT_UI2;
    value.uiVal = static_cast<USHORT>(delay);
    return SUCCEEDED(writer->SetMetadataByName(L"/grctlext/Delay", &value));
}

bool write_bytes(IStream* stream, const std::uint8_t* bytes, ULONG count, std::string& error) {
    ULONG written = 0;
    if (failed(stream->Write(bytes, count, &written), error)) return false;
    // A write can succeed and still take fewer bytes than asked; that is treated as a full disk.
    if (written != count) {
        error = "No space left on device";
        return false;
    }
    return true;
}

// Puts what the encoder wrote for the frame into the file, with the trailer after it, in one
// write where the trailer of the frame before was. (A frame's bytes end with a block's end, 0:
// only the encoder's own end writes a trailer, and then none is added.)
bool copy_frame_out(Recording& recording, std::string& error) {
    STATSTG about{};
    if (failed(recording.stream->Stat(&about, STATFLAG_NONAME), error)) return false;
    // Only what the encoder has added since the last copy. With 1000 bytes copied and 1400 in the
    // stream, 400 are read and, with a trailer added, 401 are written at offset 1000, over the old
    // trailer.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(about.cbSize.QuadPart - recording.copied));
    LARGE_INTEGER from{};
    from.QuadPart = static_cast<LONGLONG>(recording.copied);
    ULONG got = 0;
    // Reading through to the end also leaves the stream's position there, where the encoder's next
    // output has to go.
    if (failed(recording.stream->Seek(from, STREAM_SEEK_SET, nullptr), error) ||
        failed(recording.stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got), error)) {
        return false;
    }
    const bool ended = !bytes.empty() && bytes.back() == GIF_TRAILER;
    if (!ended) bytes.push_back(GIF_TRAILER);
    LARGE_INTEGER file_at{};
    file_at.QuadPart = static_cast<LONGLONG>(recording.copied);
    DWORD written = 0;
    if (!SetFilePointerEx(recording.file, file_at, nullptr, FILE_BEGIN) ||
        !WriteFile(recording.file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        const DWORD why = GetLastError();
        // If part of the bytes went out, the disk is taken to be full whatever the error code
        // says.
        error = why == ERROR_DISK_FULL || why == ERROR_HANDLE_DISK_FULL || written != 0 ? "No space left on device"
                                                                                       : describe(HRESULT_FROM_WIN32(why));
        return false;
    }
    // Both move only after a complete write, so a failed one leaves them describing the last whole
    // frame. copied leaves out a trailer added here, so that the next frame overwrites it, and
    // whole_end counts it: 1400 and 1401 in the example above.
    recording.copied = static_cast<std::uint64_t>(about.cbSize.QuadPart);
    recording.whole_end = recording.copied + (ended ? 0 : 1);
    return true;
}

// The graphic control block that gives the next image its delay, where the encoder writes none.
bool write_own_delay(Recording& recording, int delay, std::string& error) {
    // The delay goes in low byte first: 300 hundredths become 0x2C, 0x01.
    const std::array<std::uint8_t, 8> block{0x21, 0xF9, 0x04, 0x00, static_cast<std::uint8_t>(delay & 0xFF),
                                            static_cast<std::uint8_t>(delay >> 8), 0x00, 0x00};
    return write_bytes(recording.stream, block.data(), static_cast<ULONG>(block.size()), error);
}

// Where the encoder takes no delay, the first image's block goes between the file's header,
// which the encoder writes with that image, and the image: the image is moved up to make room.
bool insert_first_delay(Recording& recording, int delay, std::string& error) {
    std::array<std::uint8_t, 13> header{};  // the signature and the logical screen's block
    ULONG got = 0;
    if (failed(recording.stream->Seek({}, STREAM_SEEK_SET, nullptr), error) ||
        failed(recording.stream->Read(header.data(), static_cast<ULONG>(header.size()), &got), error)) {
        return false;
    }
    // The top bit of this byte says whether a global colour table follows the 13 bytes, and its
    // low three bits give the size: 7 means 3 << 8 = 768 bytes of colours, so the image starts at
    // 781.
    const bool global_colours = (header[10] & 0x80) != 0;
    const ULONG header_length = 13 + (global_colours ? 3u << ((header[10] & 0x07) + 1) : 0u);
    STATSTG about{};
    if (failed(recording.stream->Stat(&about, STATFLAG_NONAME), error)) return false;
    // Everything after the header is held in memory, because the block is about to be written over
    // its start.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(about.cbSize.QuadPart) - header_length);
    LARGE_INTEGER image_at{};
    image_at.QuadPart = header_length;
    if (failed(recording.stream->Seek(image_at, STREAM_SEEK_SET, nullptr), error) ||
        failed(recording.stream->Read(image.data(), static_cast<ULONG>(image.size()), &got), error) ||
        failed(recording.stream->Seek(image_at, STREAM_SEEK_SET, nullptr), error)) {
        return false;
    }
    // The block first, then the image, now 8 bytes further on. The position ends at the stream's
    // end again, ready for the next frame.
    return write_own_delay(recording, delay, error) &&
           write_bytes(recording.stream, image.data(), static_cast<ULONG>(image.size()), error);
}

bool write_frame(Recording& recording, const canvas::Canvas& picture, int delay, std::string& error) {
    // begin has already made the factory by the time a recording has a stream, so this call only
    // fetches it and has no error to report.
    std::string unused;
    IWICImagingFactory* images = factory(unused);
    Held<IWICBitmapFrameEncode> frame;
    if (!new_frame(recording.encoder, recording.width, recording.height, GUID_WICPixelFormat8bppIndexed, frame.put(),
                   error)) {
        return false;
    }
    // Also fills recording.indices, which WritePixels takes below. The frame needs this palette
    // set before its pixels.
    const Palette palette = index(picture, recording.indices);
    Held<IWICPalette> colours;
    if (failed(images->CreatePalette(colours.put()), error)) return false;
    // A palette of one colour is padded to two: the smallest colour table a GIF has.
    std::array<WICColor, PALETTE_LIMIT> table = palette.colors;
    // The padding entry is one of the palette's unused zeros; no pixel's index refers to it.
    const UINT count = palette.count < 2 ? 2 : static_cast<UINT>(palette.count);
    if (failed(colours->InitializeCustom(table.data(), count), error)) return false;
    if (failed(frame->SetPalette(colours.pointer), error)) return false;
    // The first frame settles for the whole recording who writes the delays. If the encoder
    // refuses this one, every later frame gets a block written here instead.
    if (recording.frames == 0) recording.delays_written_by_us = !set_delay(frame.pointer, delay);
    else if (!recording.delays_written_by_us) set_delay(frame.pointer, delay);
    // One byte a pixel, so the width serves as the stride too.
    const auto width = static_cast<UINT>(recording.width);
    const auto height = static_cast<UINT>(recording.height);
    if (failed(frame->WritePixels(height, width, width * height, recording.indices.data()), error)) return false;
    // The encoder writes the file's header with the first image: an own block goes after it.
    if (recording.delays_written_by_us && recording.frames > 0 && !write_own_delay(recording, delay, error)) {
        return false;
    }
    if (failed(frame->Commit(), error)) return false;
    // For the first frame the header is in the stream only after the commit, so its block is put
    // in afterwards. In all other cases the frame is already complete.
    return !(recording.delays_written_by_us && recording.frames == 0) || insert_first_delay(recording, delay, error);
}

// Lets go of the encoder before the stream it writes to. The fields go back to their empty values,
// so a second call does nothing, and the null stream marks that no recording is in progress.
void release(Recording& recording) {
    if (recording.encoder != nullptr) recording.encoder->Release();
    if (recording.stream != nullptr) recording.stream->Release();
    if (recording.file != INVALID_HANDLE_VALUE) CloseHandle(recording.file);
    recording.encoder = nullptr;
    recording.stream = nullptr;
    recording.file = INVALID_HANDLE_VALUE;
}

// Cuts off whatever follows the last whole frame (a frame cut short by a failed write) and ends
// the file with the trailer there.
bool end_after_last_whole_frame(HANDLE file, std::uint64_t end) {
    // end counts the trailer, so the trailer's place is one byte before it: for 1401 it is written
    // at 1400 and the file is cut at 1401. It is written again because a failed copy may have put
    // the next frame's first byte there. end must be at least 1; finish calls this only when there
    // are whole frames.
    LARGE_INTEGER trailer_at{};
    trailer_at.QuadPart = static_cast<LONGLONG>(end) - 1;
    DWORD written = 0;
    return SetFilePointerEx(file, trailer_at, nullptr, FILE_BEGIN) &&
           WriteFile(file, &GIF_TRAILER, 1, &written, nullptr) && written == 1 && SetEndOfFile(file);
}

}  // namespace

bool write_png(const std::string& name, const canvas::Canvas& picture, std::string& error) {
    IWICImagingFactory* images = factory(error);
    if (images == nullptr) return false;
    // The holders are released in reverse order of declaration: the frame, then the encoder, then
    // the stream beneath them.
    Held<IWICStream> stream;
    if (!open_stream(images, name, stream.put(), error)) return false;
    Held<IWICBitmapEncoder> encoder;
    if (failed(images->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), error)) return false;
    if (failed(encoder->Initialize(stream.pointer, WICBitmapEncoderNoCache), error)) return false;
    Held<IWICBitmapFrameEncode> frame;
    if (!new_frame(encoder.pointer, picture.width, picture.height, GUID_WICPixelFormat24bppBGR, frame.put(), error)) {
        return false;
    }
    std::vector<BYTE> pixels = blue_green_red(picture);
    const auto stride = static_cast<UINT>(picture.width) * 3;
    if (failed(frame->WritePixels(static_cast<UINT>(picture.height), stride, static_cast<UINT>(pixels.size()),
                                  pixels.data()),
               error)) {
        return false;
    }
    // The frame has to be committed before its encoder, and the encoder's commit is skipped if the
    // frame's fails.
    return !failed(frame->Commit(), error) && !failed(encoder->Commit(), error);
}

bool begin(Recording& recording, const std::string& name, int width, int height, std::string& error) {
    // Must come before the reset below, which would otherwise forget an earlier recording's file
    // and interfaces without closing them.
    release(recording);
    recording = Recording{};
    IWICImagingFactory* images = factory(error);
    if (images == nullptr) return false;
    recording.name = name;
    recording.width = width;
    recording.height = height;
    // The file must exist already; it is emptied here, not created. Others may read it during the
    // recording, but not write to it.
    recording.file = CreateFileW(wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (recording.file == INVALID_HANDLE_VALUE) {
        error = describe(HRESULT_FROM_WIN32(GetLastError()));
        return false;
    }
    // TRUE ties the memory to the stream, so that the stream's last Release frees it.
    if (failed(CreateStreamOnHGlobal(nullptr, TRUE, &recording.stream), error) ||
        failed(images->CreateEncoder(GUID_ContainerFormatGif, nullptr, &recording.encoder), error) ||
        failed(recording.encoder->Initialize(recording.stream, WICBitmapEncoderNoCache), error)) {
        // Leaves the stream null again, which add_frame and finish take as no recording in
        // progress.
        release(recording);
        return false;
    }
    return true;
}

bool add_frame(Recording& recording, const canvas::Canvas& picture, float seconds, std::string& error) {
    // After a failure each further frame is refused until the next begin, while recording.failure
    // keeps the first reason for finish to report.
    if (recording.stream == nullptr || !recording.failure.empty()) {
        error = "no recording in progress";
        return false;
    }
    if (picture.width != recording.width || picture.height != recording.height) {
        recording.failure = error = "the window changed size";
        return false;
    }
    const int delay = gif_delay::next_delay(recording.delays, seconds);
    if (!write_frame(recording, picture, delay, error) || !copy_frame_out(recording, error)) {
        recording.failure = error;
        return false;
    }
    // Counted only once the frame is in the file. write_frame relies on it still being 0 while the
    // first image is encoded.
    ++recording.frames;
    return true;
}

Ending finish(Recording& recording) {
    Ending ending;
    if (recording.stream == nullptr) return ending;
    // The file has its trailer already; what the encoder's own end writes goes in after the
    // last frame all the same, for an encoder that keeps frames back until its end.
    if (recording.failure.empty() && recording.frames > 0) {
        std::string error;
        // A failure here costs none of the frames already in the file: it is reported, and the
        // file can still be kept.
        if (failed(recording.encoder->Commit(), error) || !copy_frame_out(recording, error)) recording.failure = error;
    }
    ending.frames = recording.frames;
    ending.failure = recording.failure;
    // Without a single whole frame there is nothing to keep, and whole_end is not looked at.
    ending.kept = recording.frames > 0 && end_after_last_whole_frame(recording.file, recording.whole_end);
    release(recording);
    return ending;
}

}  // namespace wic_images
