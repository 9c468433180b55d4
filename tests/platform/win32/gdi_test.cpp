// The GDI scopes give back what they took.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/os/text_win32.h"
#include "platform/window_toolkit/gdi_win32.h"
#include "platform/window_toolkit/path_label_win32.h"
#include "platform/window_toolkit/ui_win32.h"

namespace qm::ui {
namespace {

TEST(GdiTest, ASelectionPutsThePreviousObjectsBack) {
    const MemoryDc dc(nullptr);
    // The DC's first pen and brush, kept to compare with after the scope.
    const HGDIOBJ pen = GetCurrentObject(dc.get(), OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc.get(), OBJ_BRUSH);
    // Made outside the inner block so that pen and brush outlive their selection; GDI objects must
    // not be deleted while selected into a DC.
    const GdiObject<HPEN> red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    const GdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 255)));
    {
        const Selection selectedPen(dc.get(), red.get());
        const Selection selectedBrush(dc.get(), blue.get());
        // The end of the scope must bring back the brush from before the selection, even though
        // blue is no longer the current one.
        SelectObject(dc.get(), GetStockObject(WHITE_BRUSH));  // changed again inside
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), red.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), brush);
}

TEST(GdiTest, AMemoryDcIsDeletedAtTheEndOfItsScope) {
    HDC seen = nullptr;
    {
        const MemoryDc dc(nullptr);
        // The bare handle is copied out so that it can be queried after its owner is gone.
        seen = dc.get();
        ASSERT_EQ(GetObjectType(seen), static_cast<DWORD>(OBJ_MEMDC));
    }
    // GetObjectType returns zero for a handle that is no longer valid.
    EXPECT_EQ(GetObjectType(seen), 0u);
}

// A path in a box of two lines of the dialog font, 300 pixels wide.
struct PathCase {
    const char* name;
    std::wstring path;
    bool whole;  // shown as it stands
};

class PathLabelTest : public ::testing::TestWithParam<PathCase> {
protected:
    PathLabelTest() : selected_(dc_.get(), DialogFont(Scale(96))) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_.get(), &metrics);
        box_ = {10, 20, 310, 20 + 2 * metrics.tmHeight};
    }
    bool Fits(const std::wstring& text) const {
        RECT needed{0, 0, box_.right - box_.left, 0};
        DrawTextW(dc_.get(), text.c_str(), -1, &needed,
                  DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT);
        return needed.bottom <= box_.bottom - box_.top && needed.right <= box_.right - box_.left;
    }
    const MemoryDc dc_{nullptr};
    const Selection selected_;
    RECT box_{};
};

TEST_P(PathLabelTest, KeepsThePathsEndAndFillsTheBox) {
    const std::wstring& path = GetParam().path;
    const std::wstring shown = TextKeepingItsEnd(dc_.get(), path, box_);
    if (GetParam().whole) {
        EXPECT_EQ(shown, path);
        return;
    }
    ASSERT_EQ(shown.rfind(L"...", 0), 0u) << "no ellipsis at the start";
    const std::wstring end = shown.substr(3);
    EXPECT_GT(end.size(), 20u);
    EXPECT_EQ(path.substr(path.size() - end.size()), end) << "not the path's own end";
    EXPECT_TRUE(Fits(shown));
    EXPECT_FALSE(Fits(L"..." + path.substr(path.size() - end.size() - 1)))
        << "one more character would still have fitted";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathLabelTest,
    ::testing::Values(
        PathCase{"AShortOne", L"C:\\Programme\\ASCII\\RPG2000\\Project", true},
        PathCase{"AnEmptyOne", L"", true},
        PathCase{"ManyFolders", L"C:\\" + std::wstring(40, L'a') + L"\\" +
                                    std::wstring(40, L'b') + L"\\" + std::wstring(40, L'c') +
                                    L"\\" + std::wstring(40, L'd') + L"\\Spiel",
                 false},
        // 248 characters, the longest a project folder may have; its own name is longer
        // than a line.
        PathCase{"ALastNameLongerThanALine",
                 L"C:\\qm-long-" + std::wstring(150, L'a') + L"\\" + std::wstring(86, L'g'),
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PathLabelTest, ATipHoldsTheWholePathInLinesOfTheWidth) {
    const std::wstring& path = GetParam().path;
    constexpr int kWidth = 200;
    const std::wstring lines = PathInLines(dc_.get(), path, kWidth);
    std::wstring joined;
    for (std::size_t start = 0; start <= lines.size();) {
        const std::size_t end = std::min(lines.find(L"\r\n", start), lines.size());
        const std::wstring line = lines.substr(start, end - start);
        SIZE size{};
        GetTextExtentPoint32W(dc_.get(), line.c_str(), static_cast<int>(line.size()), &size);
        EXPECT_LE(size.cx, kWidth) << Narrow(line);
        joined += line;
        start = end + 2;
    }
    EXPECT_EQ(joined, path);
    if (path.find(L"\\bbbb") != std::wstring::npos)
        EXPECT_NE(lines.find(L"\\\r\n"), std::wstring::npos) << "no line ends after a backslash";
}

}  // namespace
}  // namespace qm::ui
