// The GDI scopes give back what they took.
#include <gtest/gtest.h>

#include "platform/window_toolkit/gdi_win32.h"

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

}  // namespace
}  // namespace qm::ui
