// The wizard window's controls: first those whose live state a rule reads or changes,
// then the ones that only carry the layout. The names are the controls' identities, in
// the model and on screen alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::wizard {

#define QM_WIZARD_CONTROLS(X)                                                            \
    X(back) X(forw) X(exit) X(browse) X(path) X(maintitel) X(Status) X(tol)              \
    X(Frame1) X(Frame2) X(Frame3) X(Frame4) X(Frame9) X(Frame10)                         \
    X(Check1) X(Check2) X(Check3) X(Check4) X(Check5) X(Check6) X(Check7) X(Check8)      \
    X(Check9) X(Check10) X(Check11)                                                      \
    X(Option1) X(Option2) X(Option3) X(Option4) X(Option5) X(Option8) X(Option12)        \
    X(Option13)                                                                          \
    X(HScroll1)                                                                          \
    X(Image4) X(Image6) X(Image7) X(Image8) X(Image9) X(Image10) X(Image11) X(Image12)   \
    X(Image99)                                                                           \
    X(Label12) X(Label15) X(Label17) X(Label19) X(Label23)                               \
    X(Label1) X(Label2) X(Label3) X(Label4) X(Label5) X(Label6) X(Label7) X(Label8)      \
    X(Label9) X(Label10) X(Label11) X(Label14) X(Label16) X(Label18) X(Label20)          \
    X(Label21) X(Label22) X(Label24)                                                     \
    X(Frame5) X(Frame6) X(Frame7) X(Frame8) X(Frame11) X(Frame12) X(Frame13)             \
    X(Picture1) X(Picture2) X(Picture3) X(Picture4) X(Picture5) X(Picture10)             \
    X(Picture11) X(Picture12) X(Picture13) X(Picture14) X(Picture15)                     \
    X(Image1) X(Image2) X(Image3) X(Image5) X(Line1) X(titel)

enum class Control : int {
#define QM_ENUM_ENTRY(name) name,
    QM_WIZARD_CONTROLS(QM_ENUM_ENTRY)
#undef QM_ENUM_ENTRY
};

inline constexpr std::array kControlNames = {
#define QM_NAME_ENTRY(name) std::string_view{#name},
    QM_WIZARD_CONTROLS(QM_NAME_ENTRY)
#undef QM_NAME_ENTRY
};

inline constexpr std::size_t kControlCount = kControlNames.size();

constexpr std::string_view NameOf(Control control) {
    return kControlNames[static_cast<std::size_t>(control)];
}

// Colours as 0x00BBGGRR.
inline constexpr std::uint32_t kBlack = 0;
inline constexpr std::uint32_t kDarkRed = 192;

struct ControlState {
    bool enabled = true;
    bool visible = true;
    // Check box: 0 or 1; option button: 1 when selected; scroll bar: its position.
    int value = 0;
    std::string text;
    std::uint32_t textColour = kBlack;
    bool border = false;
};

}  // namespace qm::wizard
