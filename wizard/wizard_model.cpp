/*
 * Turns user events into control state and moves the wizard through six steps. Forward lays the
 * next page over the earlier ones and Back takes it away, so the two must mirror each other case
 * by case. After construction, check boxes change through SetCheck, which runs the box's rule, and
 * options change through SelectOption, which also switches the preview picture. AcceptFolder has
 * to come before step 1 is left, because Forward then reads the title and the menus from the paths
 * it formed.
 */
#include "wizard/wizard_model.h"

#include <algorithm>
#include <initializer_list>

#include "platform/os/files.h"
#include "wizard/game_title.h"
#include "wizard/wizard_values.h"

namespace qm::wizard {
namespace {

constexpr int kPowerDefault = 6;

constexpr std::array kMouseBoxes = {Control::Check1, Control::Check2, Control::Check4,
                                    Control::Check5, Control::Check6, Control::Check7};
constexpr std::array kMenuOptions = {Control::Option1,  Control::Option2, Control::Option3,
                                     Control::Option4,  Control::Option5, Control::Option8,
                                     Control::Option12, Control::Option13};

// Each option of step 4: its partner in the group, the group's upper preview picture,
// and whether selecting it shows that picture (hiding it reveals the lower one).
struct OptionPreview {
    Control option;
    Control partner;
    Control upperPicture;
    bool showsUpper;
};
constexpr std::array kOptionPreviews = {
    OptionPreview{Control::Option1, Control::Option2, Control::Image12, false},
    OptionPreview{Control::Option2, Control::Option1, Control::Image12, true},
    OptionPreview{Control::Option3, Control::Option4, Control::Image99, false},
    OptionPreview{Control::Option4, Control::Option3, Control::Image99, true},
    OptionPreview{Control::Option5, Control::Option8, Control::Image9, true},
    OptionPreview{Control::Option8, Control::Option5, Control::Image9, false},
    OptionPreview{Control::Option12, Control::Option13, Control::Image6, false},
    OptionPreview{Control::Option13, Control::Option12, Control::Image6, true},
};

const OptionPreview* PreviewOf(Control option) {
    for (const OptionPreview& preview : kOptionPreviews)
        if (preview.option == option) return &preview;
    return nullptr;
}

// Bottom to top, as the pages are stacked.
constexpr std::array kPagesBottomUp = {Control::Frame1, Control::Frame2, Control::Frame3,
                                       Control::Frame4, Control::Frame9, Control::Frame10};

}  // namespace

// Values go straight into the state here, so no rule runs. That is why Check10 is disabled by hand
// to match the ticked Check9.
WizardModel::WizardModel() {
    for (Control box : kMouseBoxes) at(box).value = 1;
    at(Control::Check3).enabled = false;
    // These four are the sides that clear their menu flags, so an untouched wizard selects no menu
    // change.
    for (Control option : {Control::Option2, Control::Option4, Control::Option5,
                           Control::Option13})
        at(option).value = 1;
    at(Control::Check9).value = 1;
    at(Control::Check10).enabled = false;
    at(Control::HScroll1).value = kPowerDefault;
    at(Control::tol).text = std::to_string(kPowerDefault);
    at(Control::back).enabled = false;
    at(Control::forw).enabled = false;
    for (Control page : kPagesBottomUp) Show(page, page == Control::Frame1);
}

// The drive root is only the starting place for the logo dialog; AcceptLogo replaces it with the
// path of the last logo taken.
void WizardModel::Load() {
    step_ = 1;
    logoPath_ = "C:\\";
}

// Lower pages stay visible underneath, so the search runs from the top down. At step 5 Frame1,
// Frame2, Frame4 and Frame9 are all visible, and Frame9 is the answer.
Control WizardModel::VisiblePage() const {
    for (auto page = kPagesBottomUp.rbegin(); page != kPagesBottomUp.rend(); ++page)
        if ((*this)[*page].visible) return *page;
    return Control::Frame1;
}

void WizardModel::Forward() {
    if (!(*this)[Control::forw].enabled) return;  // a disabled button sends no click
    switch (step_) {
        case 1:
            step_ = 2;
            Show(Control::Frame2, true);
            at(Control::back).enabled = true;
            // Runs each time step 1 is left, unlike the menu reading below, so the title follows
            // the file's present content.
            ReadGameTitle();
            // Once per folder taken: going back to step 1 and on again keeps step 4's choice.
            if (runtimeMenusToRead_) SelectMenuOptionsTheRuntimeHolds(*this);
            runtimeMenusToRead_ = false;
            break;
        case 2:
            // Must run before Check8 is tested below: with no mouse box ticked it ticks Check8,
            // and step 3 is then skipped.
            Check();
            // A snapshot: ticks changed later count only once step 2 is left forward again. The
            // order has to match the fields of MouseFlags; Check3 has no place in it.
            mouseFlags_ = {IsTicked(Control::Check1), IsTicked(Control::Check2),
                           IsTicked(Control::Check4), IsTicked(Control::Check5),
                           IsTicked(Control::Check6), IsTicked(Control::Check7)};
            if (IsTicked(Control::Check8)) {
                Show(Control::Frame3, false);
                Show(Control::Frame4, true);
                step_ = 4;
            } else {
                Show(Control::Frame3, true);
                Show(Control::Frame4, false);
                step_ = 3;
            }
            break;
        case 3:
            Show(Control::Frame3, false);
            Show(Control::Frame4, true);
            step_ = 4;
            break;
        case 4:
            Show(Control::Frame9, true);
            step_ = 5;
            break;
        case 5:
            Show(Control::Frame10, true);
            // Step 6 is the last one; Back enables the button again when it returns to step 5.
            at(Control::forw).enabled = false;
            step_ = 6;
            break;
        default:
            break;
    }
}

void WizardModel::Back() {
    if (!(*this)[Control::back].enabled) return;
    switch (step_) {
        case 2:
            step_ = 1;
            Show(Control::Frame2, false);
            at(Control::back).enabled = false;
            break;
        case 3:
            Show(Control::Frame3, false);
            step_ = 2;
            break;
        case 4:
            // Takes the same branch as Forward did at step 2: with Check8 ticked step 3 was never
            // shown, so 4 goes back to 2.
            if (IsTicked(Control::Check8)) {
                step_ = 2;
                Show(Control::Frame3, false);
                Show(Control::Frame4, false);
                Show(Control::Frame2, true);
            } else {
                Show(Control::Frame3, true);
                Show(Control::Frame4, false);
                step_ = 3;
            }
            break;
        case 5:
            step_ = 4;
            Show(Control::Frame9, false);
            break;
        case 6:
            step_ = 5;
            Show(Control::Frame10, false);
            at(Control::forw).enabled = true;
            break;
        default:
            break;
    }
}

// A file that cannot be read and a title that cannot be extracted end alike: the failure text
// stands in the title control, and GameTitle() returns it too. Only gameTitleRead_ tells it from a
// real title.
void WizardModel::ReadGameTitle() {
    Bytes content;
    std::string title;
    gameTitleRead_ = ReadWholeFile(gameIniPath_, content) &&
                     ExtractGameTitle(std::string(content.begin(), content.end()), title);
    at(Control::maintitel).text = gameTitleRead_ ? title : kTitleReadFailure;
}

// Makes "no mouse function chosen" and "no mouse" the same state. It goes through SetCheck so that
// NoMouseRule disables the mouse boxes as well.
void WizardModel::Check() {
    const bool anyTicked =
        std::any_of(kMouseBoxes.begin(), kMouseBoxes.end(),
                    [this](Control box) { return IsTicked(box); });
    if (!anyTicked) SetCheck(Control::Check8, 1);
}

// The value is stored before the rule runs, because the rules read it back through IsTicked.
// Setting the value a box already has does nothing, so its rule does not run again.
void WizardModel::SetCheck(Control box, int value) {
    if (at(box).value == value) return;
    at(box).value = value;
    RunCheckRule(box);
}

void WizardModel::ToggleCheck(Control box) {
    SetCheck(box, IsTicked(box) ? 0 : 1);
}

void WizardModel::RunCheckRule(Control box) {
    switch (box) {
        case Control::Check8: NoMouseRule(); break;
        case Control::Check9: NoLogoRule(); break;
        case Control::Check10: FrameRule(); break;
        case Control::Check11: NoMenuOptionsRule(); break;
        default: break;
    }
}

// Only disables the boxes; their ticks stay and count again once Check8 is cleared.
void WizardModel::NoMouseRule() {
    for (Control box : kMouseBoxes) at(box).enabled = !IsTicked(Control::Check8);
}

void WizardModel::NoMenuOptionsRule() {
    for (Control option : kMenuOptions) at(option).enabled = !IsTicked(Control::Check11);
}

// Check10 keeps its value while disabled, so a chosen frame returns together with the logo.
void WizardModel::NoLogoRule() {
    const bool noLogo = IsTicked(Control::Check9);
    at(Control::Label17).enabled = !noLogo;
    at(Control::Label19).enabled = !noLogo;
    at(Control::Check10).enabled = !noLogo;
    at(Control::Image4).visible = !noLogo;
}

void WizardModel::FrameRule() {
    at(Control::Image4).border = IsTicked(Control::Check10);
}

// Clears only the partner, so the other groups keep their choice. Selecting Option2 sets it to 1,
// Option1 to 0 and shows Image12; selecting Option1 hides Image12 again. A control that is not in
// the table is ignored.
void WizardModel::SelectOption(Control option) {
    const OptionPreview* preview = PreviewOf(option);
    if (!preview) return;
    at(option).value = 1;
    at(preview->partner).value = 0;
    PreviewRule(option);
}

// The option must be in kOptionPreviews, since the lookup result is used unchecked; SelectOption
// has made sure of that.
void WizardModel::PreviewRule(Control option) {
    const OptionPreview* preview = PreviewOf(option);
    at(preview->upperPicture).visible = preview->showsUpper;
}

// Values outside 0 to 12 are pulled to the nearer end, so 15 becomes 12. The text in tol changes
// together with the value, which keeps the two equal.
void WizardModel::SetPower(int value) {
    const int power = std::clamp(value, kPowerMinimum, kPowerMaximum);
    if (at(Control::HScroll1).value == power) return;
    at(Control::HScroll1).value = power;
    at(Control::tol).text = std::to_string(power);
}

// An empty path stops after clearing the choice: the previous picture, the dialog's starting path
// and Check9 stay, but LauncherSettingsOf then leaves the logo out.
void WizardModel::AcceptLogo(const std::string& path, Picture picture) {
    logoChoice_ = path;
    if (path.empty()) return;
    logoPicture_ = std::move(picture);
    at(Control::Check10).enabled = true;
    // Unticking through SetCheck lets NoLogoRule show Image4 and enable the labels.
    SetCheck(Control::Check9, 0);
    logoPath_ = path;
}

void WizardModel::PointerOverBrowse() { at(Control::browse).textColour = kDarkRed; }

void WizardModel::PointerOverBrowsePanel() { at(Control::browse).textColour = kBlack; }

void WizardModel::Close() { closed_ = true; }

void WizardModel::EnableForward() { at(Control::forw).enabled = true; }

void WizardModel::AcceptFolder(const std::string& folder, InstallMode mode) {
    // Must come first: ProjectFolder() reads this text, and both paths below are built from it.
    at(Control::path).text = folder;
    const bool patched = mode == kPatchedProject;
    gameIniPath_ = ProjectFile(ProjectFolder(), patched ? kMovedIniName : kGameIniName);
    targetRuntimePath_ = ProjectFile(ProjectFolder(), patched ? kMovedRuntimeName : kRuntimeName);
    installMode_ = mode;
    // Makes the next Forward from step 1 read the menus of the new runtime, even if those of an
    // earlier folder were read already.
    runtimeMenusToRead_ = true;
}

// With Forward disabled, step 1 cannot be left on empty paths; EnableForward has to be called
// again after a new folder is accepted.
void WizardModel::ForgetFolder() {
    at(Control::path).text.clear();
    gameIniPath_.clear();
    targetRuntimePath_.clear();
    installMode_ = kNoFolder;
    at(Control::forw).enabled = false;
}

void WizardModel::SetStatus(const std::string& text) { at(Control::Status).text = text; }

void WizardModel::SetEnabled(Control control, bool enabled) { at(control).enabled = enabled; }

}  // namespace qm::wizard
