// The wizard's state and its step sequencer, with no window system: events go in, the
// window redraws every control from the state that comes out.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "installer/project_files.h"
#include "logo/picture.h"
#include "translator/mouse_translator.h"
#include "wizard/controls.h"

namespace qm::wizard {

using translator::MouseFlags;
using qm::InstallMode;
using enum qm::InstallMode;

inline constexpr const char* kTitleReadFailure = "Lesefehler";

class WizardModel {
public:
    WizardModel();

    // --- events -------------------------------------------------------------
    void Load();
    void Forward();
    void Back();
    // A check box gets a value, by a click or by the program; its rule runs whenever
    // the value changes. ToggleCheck is the user's click.
    void SetCheck(Control box, int value);
    void ToggleCheck(Control box);
    // An option button gets selected, by a click or by the program.
    void SelectOption(Control option);
    void SetPower(int value);
    void PointerOverBrowse();
    void PointerOverBrowsePanel();  // Picture2 and the chooser window alike
    void Close();

    // --- operations other parts use ------------------------------------------
    void EnableForward();
    // A classified folder: the folder text and the two paths formed from it.
    void AcceptFolder(const std::string& folder, InstallMode mode);
    // The folder is no longer what the state describes: it must be chosen again.
    void ForgetFolder();
    void SetStatus(const std::string& text);
    void SetEnabled(Control control, bool enabled);
    void SetLogoChoice(const std::string& path) { logoChoice_ = path; }
    // The picture Image4 holds: the logo as loaded from its file.
    void SetLogoPicture(Picture picture) { logoPicture_ = std::move(picture); }
    // The logo dialog's answer: a picture that loaded becomes the logo; a cancel (an
    // empty path) only empties the choice.
    void AcceptLogo(const std::string& path, Picture picture);

    // --- state out -------------------------------------------------------------
    const ControlState& operator[](Control control) const {
        return controls_[static_cast<std::size_t>(control)];
    }
    bool IsTicked(Control box) const { return (*this)[box].value == 1; }
    int step() const { return step_; }
    // The chooser opens from page 1: a folder can be chosen only while step 1 is shown.
    bool FolderChoosable() const { return step_ == 1; }
    // The page the user sees: the topmost visible one.
    Control VisiblePage() const;
    const std::string& ProjectFolder() const { return (*this)[Control::path].text; }
    const std::string& GameTitle() const { return (*this)[Control::maintitel].text; }
    // False until a title has been read, and after a read that failed.
    bool GameTitleRead() const { return gameTitleRead_; }
    InstallMode installMode() const { return installMode_; }
    const std::string& TargetRuntimePath() const { return targetRuntimePath_; }
    const std::string& GameIniPath() const { return gameIniPath_; }
    // The six flags captured on leaving step 2 forward.
    const MouseFlags& mouseFlags() const { return mouseFlags_; }
    int Power() const { return (*this)[Control::HScroll1].value; }
    static constexpr int MinimumPower() { return kPowerMinimum; }
    static constexpr int MaximumPower() { return kPowerMaximum; }
    bool MouseLayerOff() const { return IsTicked(Control::Check8); }
    bool LogoOff() const { return IsTicked(Control::Check9); }
    bool LogoFramed() const { return IsTicked(Control::Check10); }
    bool MenuOptionsOff() const { return IsTicked(Control::Check11); }
    const std::string& LogoPath() const { return logoPath_; }
    const std::string& LogoChoice() const { return logoChoice_; }
    const Picture& LogoPicture() const { return logoPicture_; }
    bool closed() const { return closed_; }

private:
    static constexpr int kPowerMinimum = 0;
    static constexpr int kPowerMaximum = 12;

    ControlState& at(Control control) { return controls_[static_cast<std::size_t>(control)]; }
    void Show(Control page, bool visible) { at(page).visible = visible; }
    void ReadGameTitle();
    void Check();
    void RunCheckRule(Control box);
    void NoMouseRule();
    void NoMenuOptionsRule();
    void NoLogoRule();
    void FrameRule();
    void PreviewRule(Control option);

    std::array<ControlState, kControlCount> controls_{};
    int step_ = 1;
    InstallMode installMode_ = kNoFolder;
    std::string targetRuntimePath_;
    std::string gameIniPath_;
    MouseFlags mouseFlags_;
    bool gameTitleRead_ = false;
    bool runtimeMenusToRead_ = false;  // a folder was taken since step 4 last read its runtime
    std::string logoPath_;
    std::string logoChoice_;
    Picture logoPicture_;
    bool closed_ = false;
};

}  // namespace qm::wizard
