/*
 * Translates between the wizard's controls and the values the installer and the logo chooser work
 * with. One table ties each menu flag to its pair of option buttons and serves both directions:
 * reading the flags from the buttons and selecting buttons from what a runtime holds.
 * InstallRequestOf gathers the whole wizard into one request and builds on SelectedMenuFlags and
 * LauncherSettingsOf.
 */
#include "wizard/wizard_values.h"

#include <algorithm>
#include <array>

namespace qm::wizard {
namespace {

// Each menu flag with the option button that sets it and its partner that clears it.
struct MenuOption {
    bool MenuFlags::*flag;
    Control setsFlag;
    Control clearsFlag;
};

// Each pair must be partners in the model's preview table too, because SelectOption clears only
// the partner listed there. In the third row the higher-numbered button sets the flag.
constexpr std::array kMenuOptions = {
    MenuOption{&MenuFlags::centeredMenu, Control::Option1, Control::Option2},
    MenuOption{&MenuFlags::swapLoadExit, Control::Option3, Control::Option4},
    MenuOption{&MenuFlags::skipLogos, Control::Option8, Control::Option5},
    MenuOption{&MenuFlags::loadAsStart, Control::Option12, Control::Option13},
};

}  // namespace

// Looks only at the setting button: Option1 at 1 gives centeredMenu true, anything else false.
MenuFlags SelectedMenuFlags(const WizardModel& wizard) {
    MenuFlags flags;
    for (const MenuOption& option : kMenuOptions)
        flags.*option.flag = wizard[option.setsFlag].value == 1;
    return flags;
}

void SelectMenuOptions(WizardModel& wizard, const RuntimeMenus& menus) {
    for (const MenuOption& option : kMenuOptions)
        if (menus.found.*option.flag)
            wizard.SelectOption(menus.flags.*option.flag ? option.setsFlag : option.clearsFlag);
}

// After a failed read the options stay untouched; the caller learns of it from the outcome and, if
// it passed one, from error.
MenuOutcome DetectMenuOptions(WizardModel& wizard, FileError* error) {
    RuntimeMenus menus;
    const MenuOutcome outcome = ReadRuntimeMenus(wizard.TargetRuntimePath(), menus, error);
    if (outcome != MenuOutcome::Failed) SelectMenuOptions(wizard, menus);
    return outcome;
}

void SelectMenuOptionsTheRuntimeHolds(WizardModel& wizard) {
    RuntimeMenus menus;
    if (ReadRuntimeMenus(wizard.TargetRuntimePath(), menus) == MenuOutcome::Failed) return;
    // A flag counts only if its row was found. One patched row is enough to select all found
    // groups, including those whose flag is off.
    const bool anyPatched = std::any_of(kMenuOptions.begin(), kMenuOptions.end(), [&](const MenuOption& option) {
        return menus.found.*option.flag && menus.flags.*option.flag;
    });
    if (wizard.installMode() == kPatchedProject || anyPatched) SelectMenuOptions(wizard, menus);
}

// The power is read live, while the flags are those captured on leaving step 2. Parts that are
// switched off keep their default in the settings.
LauncherSettings LauncherSettingsOf(const WizardModel& wizard) {
    LauncherSettings settings;
    if (!wizard.MouseLayerOff())
        settings.mouse = translator::MouseSettings{wizard.mouseFlags(), wizard.Power()};
    settings.title = wizard.GameTitle();
    if (!wizard.LogoOff() && !wizard.LogoChoice().empty())
        settings.logo = LauncherLogo{wizard.LogoPicture(), wizard.LogoFramed()};
    return settings;
}

InstallRequest InstallRequestOf(const WizardModel& wizard) {
    InstallRequest request{.projectFolder = wizard.ProjectFolder(),
                           .mode = wizard.installMode(),
                           .runtimePath = wizard.TargetRuntimePath()};
    // With Check11 ticked, menus keeps its default instead of four flags set to false.
    if (!wizard.MenuOptionsOff()) request.menus = SelectedMenuFlags(wizard);
    // An unticked logo box brings the Launcher even with no logo chosen: its block then
    // holds the title without a picture.
    if (!wizard.MouseLayerOff() || !wizard.LogoOff()) request.launcher = LauncherSettingsOf(wizard);
    return request;
}

void ChooseLogo(WizardModel& wizard, FileDialog& dialog, MessageBoxes& boxes,
                const EventPump& pump) {
    ChosenLogo chosen = qm::ChooseLogo(dialog, boxes, pump, wizard.LogoPath());
    wizard.AcceptLogo(chosen.path, std::move(chosen.picture));
}

}  // namespace qm::wizard
