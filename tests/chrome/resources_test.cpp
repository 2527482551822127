// The resource registry, the BMP / ICO decoders and the program's artwork.
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"
#include "resources/program_resources.h"
#include "support/headless_test.h"
#include "image_bytes.h"

#include <array>
#include <string>

namespace {

using platform::DecodedImage;

class ResourcesTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        inst = platform::ProgramInstance();
        RegisterProgramResources();
    }
    void TearDown() override {
        platform::ResetResources();
        HeadlessTest::TearDown();
    }
    HINSTANCE inst = 0;
};

BITMAP Describe(HBITMAP b) {
    BITMAP bm{};
    GetObject(b, sizeof bm, &bm);
    return bm;
}

TEST_F(ResourcesTest, ProgramBitmapsLoadByNameAtTheirSizesInSixteenColours) {
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {{"STEEL", 8, 8},
                 {"QUILLOBMP0", 64, 40},
                 {"quillobmp1", 64, 40}, // names compare without regard to case
                 {"About", 384, 302}};
    constexpr std::array<uint32_t, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP b = LoadBitmap(inst, c.name);
        ASSERT_NE(b, 0);
        BITMAP bm = Describe(b);
        EXPECT_EQ(bm.bmWidth, c.w);
        EXPECT_EQ(bm.bmHeight, c.h);
        EXPECT_EQ(bm.bmBitsPixel, 4);
        for (uint32_t p : platform::BitmapSurface(b)->pixels)
            ASSERT_NE(std::find(palette.begin(), palette.end(), p), palette.end()) << std::hex << p;
        DeleteObject(b);
    }
}

TEST_F(ResourcesTest, EachBitmapLoadIsANewObjectForTheCallerToDelete) {
    int before = platform::CountLiveObjects().bitmaps;
    HBITMAP a = LoadBitmap(inst, "STEEL"), b = LoadBitmap(inst, "STEEL");
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::CountLiveObjects().bitmaps, before + 2);
    DeleteObject(a);
    DeleteObject(b);
    EXPECT_EQ(platform::CountLiveObjects().bitmaps, before);
}

TEST_F(ResourcesTest, UnknownNamesAndNumbersGiveNoHandle) {
    EXPECT_EQ(LoadBitmap(inst, "NOPE"), 0);
    EXPECT_EQ(LoadBitmap(inst, "ORVEK"), 0); // an icon is not a bitmap
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadBitmap(inst, nullptr), 0);
    EXPECT_EQ(LoadIcon(inst, "ICON_PAGE"), 0);
    EXPECT_EQ(LoadIcon(inst, "STEEL"), 0);
    EXPECT_EQ(LoadIcon(inst, MAKEINTRESOURCE(7)), 0);
    EXPECT_EQ(LoadCursor(inst, "ARROW"), 0);
}

TEST_F(ResourcesTest, IconsAreMadeOncePerNameAndShowThroughOutsideTheCard) {
    HICON icon = LoadIcon(inst, "ORVEK");
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(inst, "orvek"), icon);
    int icons = platform::CountLiveObjects().icons;
    LoadIcon(inst, "ORVEK");
    EXPECT_EQ(platform::CountLiveObjects().icons, icons);

    std::vector<uint32_t> fill(40 * 40, 0x123456);
    HBITMAP canvas = platform::CreateBitmapFromPixels(40, 40, fill.data(), 24);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, canvas);
    DrawIcon(dc, 4, 4, icon);
    const platform::Surface* s = platform::BitmapSurface(canvas);
    EXPECT_EQ(s->At(4, 4), 0x123456u); // the card's corner is see-through
    EXPECT_EQ(s->At(35, 35), 0x123456u);
    EXPECT_NE(s->At(20, 20), 0x123456u); // its middle is not
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(canvas);
}

TEST_F(ResourcesTest, SystemIconAndCursorsComeFromInstanceZeroAndStay) {
    HICON app = LoadIcon(0, IDI_APPLICATION);
    EXPECT_NE(app, 0);
    EXPECT_EQ(LoadIcon(0, IDI_APPLICATION), app);
    HCURSOR arrow = LoadCursor(0, IDC_ARROW), ibeam = LoadCursor(0, IDC_IBEAM);
    ASSERT_NE(arrow, 0);
    ASSERT_NE(ibeam, 0);
    EXPECT_NE(arrow, ibeam);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow);
    platform::CursorShape shape;
    ASSERT_TRUE(platform::CursorShapeOf(arrow, &shape));
    EXPECT_EQ(shape, platform::CursorShape::Arrow);
    ASSERT_TRUE(platform::CursorShapeOf(ibeam, &shape));
    EXPECT_EQ(shape, platform::CursorShape::IBeam);
    EXPECT_FALSE(platform::CursorShapeOf(app, &shape));
}

TEST_F(ResourcesTest, ResetForgetsRegistrationsAndFreesIcons) {
    int icons = platform::CountLiveObjects().icons;
    ASSERT_NE(LoadIcon(inst, "ORVEK"), 0);
    platform::ResetResources();
    EXPECT_EQ(platform::CountLiveObjects().icons, icons);
    EXPECT_EQ(LoadBitmap(inst, "STEEL"), 0);
}

TEST_F(ResourcesTest, ABrokenResourceGivesNoHandle) {
    std::vector<uint8_t> bytes = testimg::Bmp(2, 2, 24, {1, 2, 3, 4});
    bytes.resize(bytes.size() - 1);
    platform::RegisterResource(platform::ResourceBitmap, "CUT", bytes.data(), bytes.size());
    EXPECT_EQ(LoadBitmap(inst, "CUT"), 0);
    platform::RegisterResource(platform::ResourceIcon, "CUT", bytes.data(), bytes.size());
    EXPECT_EQ(LoadIcon(inst, "CUT"), 0);
}

// The plates as the button's description has them: a black outline, the
// released bevels, and the pressed face one pixel right and down.
TEST_F(ResourcesTest, ButtonPlatesFollowTheirDescription) {
    HBITMAP up = LoadBitmap(inst, "QUILLOBMP0"), down = LoadBitmap(inst, "QUILLOBMP1");
    const platform::Surface& u = *platform::BitmapSurface(up);
    const platform::Surface& d = *platform::BitmapSurface(down);
    for (int x = 0; x < 64; ++x)
        for (int y : {0, 39}) EXPECT_EQ(u.At(x, y), 0u) << x;
    EXPECT_EQ(u.At(1, 20), 0xFFFFFFu);
    EXPECT_EQ(u.At(2, 20), 0xFFFFFFu);
    EXPECT_EQ(u.At(61, 20), 0x000080u);
    EXPECT_EQ(u.At(62, 20), 0x000080u);
    EXPECT_EQ(d.At(1, 20), 0xC0C0C0u);
    EXPECT_EQ(d.At(62, 20), 0x000080u);
    EXPECT_EQ(d.At(2, 20), 0x0000FFu);
    for (int y = 3; y <= 35; ++y)
        for (int x = 3; x <= 59; ++x) ASSERT_EQ(d.At(x + 1, y + 1), u.At(x, y)) << x << "," << y;
    DeleteObject(up);
    DeleteObject(down);
}

// ---------------------------------------------------------------- decoders

const std::vector<uint32_t> Pattern = {0x000000, 0xFFFFFF, 0xFFFFFF,  // top row
                                       0xFFFFFF, 0x000000, 0x000000}; // bottom row
const std::vector<uint32_t> Colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x808000, 0x123456, 0xFFFFFF};

TEST(DecodeBmpTest, ReadsEveryDepthBothWaysUp) {
    struct Case {
        int bpp;
        bool topDown;
        const std::vector<uint32_t>* px;
    } cases[] = {{1, false, &Pattern},  {1, true, &Pattern},  {4, false, &Colours},
                 {4, true, &Colours},   {8, false, &Colours}, {8, true, &Colours},
                 {24, false, &Colours}, {24, true, &Colours}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << (c.topDown ? " top-down" : " bottom-up"));
        std::vector<uint8_t> bytes = testimg::Bmp(3, 2, c.bpp, *c.px, c.topDown);
        DecodedImage img;
        ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), &img));
        EXPECT_EQ(img.width, 3);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(img.bitsPerPixel, c.bpp);
        EXPECT_EQ(img.pixels, *c.px);
    }
}

TEST(DecodeBmpTest, IndexPastTheColourTableReadsBlack) {
    // Two colours in the table, a pixel asking for colour 5.
    std::vector<uint8_t> b = testimg::Bmp(2, 1, 4, {0xFF0000, 0x00FF00});
    b[b.size() - 4] = 0x51;
    DecodedImage img;
    ASSERT_TRUE(platform::DecodeBmp(b.data(), b.size(), &img));
    EXPECT_EQ(img.pixels[0], 0x000000u);
    EXPECT_EQ(img.pixels[1], 0x00FF00u);
}

TEST(DecodeIcoTest, MaskOrAlphaMakesTheSeeThroughPixels) {
    std::vector<uint32_t> px = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<bool> clear = {true, false, false, true};
    DecodedImage img;
    std::vector<uint8_t> four = testimg::Ico(2, 2, 4, px, clear);
    ASSERT_TRUE(platform::DecodeIco(four.data(), four.size(), &img));
    EXPECT_EQ(img.pixels, px);
    EXPECT_EQ(img.transparent, (std::vector<uint8_t>{1, 0, 0, 1}));

    std::vector<uint32_t> alpha = {0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF};
    std::vector<uint8_t> deep = testimg::Ico(2, 2, 32, alpha, {false, false, false, false}, false);
    ASSERT_TRUE(platform::DecodeIco(deep.data(), deep.size(), &img));
    EXPECT_EQ(img.pixels, px);
    EXPECT_EQ(img.transparent, (std::vector<uint8_t>{1, 0, 0, 1}));
}

// Untrusted bytes: every cut of a good file and a table of bad headers are
// refused, and none reads outside the bytes given.
TEST(DecodeTest, TruncatedFilesAreRefused) {
    std::vector<uint8_t> bmp = testimg::Bmp(3, 2, 4, Colours);
    std::vector<uint8_t> ico = testimg::Ico(2, 2, 4, {1, 2, 3, 4}, {true, false, false, true});
    DecodedImage img;
    for (size_t n = 0; n < bmp.size(); ++n) {
        std::vector<uint8_t> cut(bmp.begin(), bmp.begin() + n); // exact size: ASan sees overreads
        EXPECT_FALSE(platform::DecodeBmp(cut.data(), cut.size(), &img)) << n;
    }
    for (size_t n = 0; n < ico.size(); ++n) {
        std::vector<uint8_t> cut(ico.begin(), ico.begin() + n);
        EXPECT_FALSE(platform::DecodeIco(cut.data(), cut.size(), &img)) << n;
    }
    EXPECT_FALSE(platform::DecodeBmp(nullptr, 100, &img));
    EXPECT_FALSE(platform::DecodeIco(nullptr, 100, &img));
}

void Poke32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
void Poke16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}

TEST(DecodeTest, GarbledHeadersAreRefused) {
    // Offsets in a BMP: 10 pixel offset, 14 header size, 18 width, 22 height,
    // 26 planes, 28 depth, 30 compression, 46 colours used.
    struct BmpCase {
        const char* what;
        void (*garble)(std::vector<uint8_t>&);
    } bmpCases[] = {
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"pixels past the end", [](auto& b) { Poke32(b, 10, static_cast<uint32_t>(b.size())); }},
        {"pixel offset near 4 GiB", [](auto& b) { Poke32(b, 10, 0xFFFFFFF0); }},
        {"header size 0", [](auto& b) { Poke32(b, 14, 0); }},
        {"header size beyond the file", [](auto& b) { Poke32(b, 14, 124); }},
        {"header size 4000", [](auto& b) { Poke32(b, 14, 4000); }},
        {"width 0", [](auto& b) { Poke32(b, 18, 0); }},
        {"width negative", [](auto& b) { Poke32(b, 18, 0xFFFFFFFF); }},
        {"width huge", [](auto& b) { Poke32(b, 18, 0x7FFFFFFF); }},
        {"height 0", [](auto& b) { Poke32(b, 22, 0); }},
        {"height most negative", [](auto& b) { Poke32(b, 22, 0x80000000); }},
        {"height larger than the data", [](auto& b) { Poke32(b, 22, 3000); }},
        {"two planes", [](auto& b) { Poke16(b, 26, 2); }},
        {"depth 3", [](auto& b) { Poke16(b, 28, 3); }},
        {"depth 0", [](auto& b) { Poke16(b, 28, 0); }},
        {"depth 16", [](auto& b) { Poke16(b, 28, 16); }},
        {"run-length compressed", [](auto& b) { Poke32(b, 30, 2); }},
        {"more colours than the depth has", [](auto& b) { Poke32(b, 46, 17); }},
        {"colour table past the end", [](auto& b) { Poke32(b, 46, 16); }},
    };
    DecodedImage img;
    for (const BmpCase& c : bmpCases) {
        std::vector<uint8_t> b = testimg::Bmp(3, 2, 4, Colours);
        c.garble(b);
        EXPECT_FALSE(platform::DecodeBmp(b.data(), b.size(), &img)) << c.what;
    }

    // Offsets in an ICO: 2 type, 4 count, 14 length, 18 offset; the image
    // header starts at 22 (its height at 30, depth at 36).
    struct IcoCase {
        const char* what;
        void (*garble)(std::vector<uint8_t>&);
    } icoCases[] = {
        {"a cursor file", [](auto& b) { Poke16(b, 2, 2); }},
        {"reserved word set", [](auto& b) { Poke16(b, 0, 1); }},
        {"no images", [](auto& b) { Poke16(b, 4, 0); }},
        {"65535 images", [](auto& b) { Poke16(b, 4, 0xFFFF); }},
        {"image past the end", [](auto& b) { Poke32(b, 18, static_cast<uint32_t>(b.size())); }},
        {"image length near 4 GiB", [](auto& b) { Poke32(b, 14, 0xFFFFFFF0); }},
        {"odd stored height", [](auto& b) { Poke32(b, 30, 3); }},
        {"negative stored height", [](auto& b) { Poke32(b, 30, 0xFFFFFFFC); }},
        {"height past the data", [](auto& b) { Poke32(b, 30, 512); }},
        {"depth 7", [](auto& b) { Poke16(b, 36, 7); }},
        {"compressed image",
         [](auto& b) {
             b[22] = 0x89;
             b[23] = 'P';
             b[24] = 'N';
             b[25] = 'G';
         }},
        {"mask cut off", [](auto& b) { b.resize(b.size() - 4); }},
    };
    for (const IcoCase& c : icoCases) {
        std::vector<uint8_t> b = testimg::Ico(2, 2, 4, {1, 2, 3, 4}, {true, false, false, true});
        c.garble(b);
        EXPECT_FALSE(platform::DecodeIco(b.data(), b.size(), &img)) << c.what;
    }
}

// Random damage to the real artwork, mostly in the headers: whatever the
// decoders answer, they answer without crashing or reading outside the bytes.
TEST(DecodeTest, DamagedArtworkNeverCrashes) {
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % n;
    };
    DecodedImage img;
    ASSERT_GT(ProgramResourceCount, 0u);
    for (size_t i = 0; i < ProgramResourceCount; ++i) {
        const ProgramResource& r = ProgramResources[i];
        std::vector<uint8_t> good(r.bytes, r.bytes + r.size);
        bool isIcon = r.type == platform::ResourceIcon;
        ASSERT_TRUE(isIcon ? platform::DecodeIco(good.data(), good.size(), &img)
                           : platform::DecodeBmp(good.data(), good.size(), &img))
            << r.name;
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> b = good;
            uint32_t span = round % 4 == 0 ? static_cast<uint32_t>(b.size()) : 128;
            for (int k = 0; k < 4; ++k)
                b[next(std::min<uint32_t>(span, static_cast<uint32_t>(b.size())))] =
                    static_cast<uint8_t>(next(256));
            if (isIcon)
                platform::DecodeIco(b.data(), b.size(), &img);
            else
                platform::DecodeBmp(b.data(), b.size(), &img);
        }
    }
}

} // namespace
