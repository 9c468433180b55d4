// "[ Start Game ]" under Wine, read back from the screen: the preview's logo stands until
// the game's window shows, with no moment between them that shows neither, and goes then.
#include <gtest/gtest.h>

#include <string>

#include "common/byte_stream.h"
#include "platform/os/files.h"
#include "platform/os/process_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_folder.h"
#include "wizard/logo_preview_win32.h"

namespace qm {
namespace {

constexpr COLORREF kLogoColour = RGB(0x20, 0x90, 0xC0);
constexpr wchar_t kGameWindowClass[] = L"QuillmarkStandinGame";

// A one-colour 24-bit BMP, rows bottom-up, each padded to four bytes.
Bytes OneColourBmp(int width, int height) {
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4, pixels = stride * height;
    Bytes out{'B', 'M'};
    for (std::uint32_t field : {54 + pixels, 0u, 54u, 40u}) AppendLittleEndian(out, field);
    AppendLittleEndian<std::int32_t>(out, width);
    AppendLittleEndian<std::int32_t>(out, height);
    AppendLittleEndian<std::uint16_t>(out, 1);
    AppendLittleEndian<std::uint16_t>(out, 24);
    for (std::uint32_t field : {0u, pixels, 0u, 0u, 0u, 0u}) AppendLittleEndian(out, field);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out.insert(out.end(), {GetBValue(kLogoColour), GetGValue(kLogoColour), GetRValue(kLogoColour)});
        out.resize(out.size() + (stride - width * 3));
    }
    return out;
}

COLORREF ScreenPixel(int x, int y) {
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The game's window as the preview itself tells it: visible.
bool GameWindowShows() {
    const HWND game = FindWindowW(kGameWindowClass, nullptr);
    return game && IsWindowVisible(game);
}

TEST(LogoPreviewTest, TheLogoStandsUntilTheGamesWindowShows) {
    testing::TempFolder folder;
    ASSERT_TRUE(CreateNewFile(folder.File("logo.bmp"), OneColourBmp(600, 400)));
    Bytes game;
    ASSERT_TRUE(ReadWholeFile(QM_STANDIN_GAME, game));
    ASSERT_TRUE(CreateNewFile(folder.File("RPG_RT.exe"), game));
    // The game ends by itself should the case stop early.
    const std::string ini = "TimeLimit=20\r\n";
    ASSERT_TRUE(CreateNewFile(folder.File("RPG_RT.ini"), Bytes(ini.begin(), ini.end())));
    wizard::WizardModel wizard;
    wizard.AcceptFolder(folder.path(), kFreshProject);
    Picture logo;
    ASSERT_TRUE(LoadPictureFile(folder.File("logo.bmp"), logo));
    wizard.AcceptLogo(folder.File("logo.bmp"), std::move(logo));
    testing::ScriptedMessageBoxes boxes;
    LogoPreview preview(wizard, boxes);
    preview.Open();

    // The middle of the screen is the logo's.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    const ULONGLONG start = GetTickCount64();
    bool logoSeen = false;
    bool logoShown = false;
    bool gameShown = false;
    int readsWithNeither = 0;
    // Each read comes before the preview's events run, so it sees what they left.
    while (!gameShown && GetTickCount64() - start < 20000) {
        logoShown = ScreenPixel(x, y) == kLogoColour;
        gameShown = GameWindowShows();
        logoSeen = logoSeen || logoShown;
        if (logoSeen && !logoShown && !gameShown) ++readsWithNeither;
        LetPendingEventsRun();
        Sleep(2);
    }
    ASSERT_TRUE(logoSeen);
    ASSERT_TRUE(gameShown) << boxes.Texts();
    EXPECT_TRUE(logoShown) << "the logo had gone before the game's window showed";
    EXPECT_EQ(readsWithNeither, 0) << "screen reads that showed neither the logo nor the game";
    // Once the game shows, the logo goes.
    EXPECT_TRUE(testing::WaitUntil([&] {
        LetPendingEventsRun();
        return ScreenPixel(x, y) != kLogoColour;
    }, 3000));
    // Half a second at least, from the logo's activation to the game's start.
    EXPECT_GE(GetTickCount64() - start, 500u);
    CreateNewFile(folder.File("standin.quit"), Bytes{});
    testing::WaitUntil([] { return !FindWindowW(kGameWindowClass, nullptr); }, 10000);
}

}  // namespace
}  // namespace qm
