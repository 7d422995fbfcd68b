// The main rollout: its controls and what they do to the utility's settings.
#include <windows.h>

#include <cstdint>

#include "host/IColorManager.h"
#include "host/ICustButton.h"
#include "host/Interface.h"
#include "plugin/PanelDialogs.h"
#include "plugin/PluginResources.h"
#include "plugin/TranslatorUtility.h"

namespace {

void SetCheckBox(HWND panel, int control, std::int32_t setting) {
    CheckDlgButton(panel, control, setting ? BST_CHECKED : BST_UNCHECKED);
}

std::int32_t ReadCheckBox(HWND panel, int control) {
    // An unchecked box, a greyed third state and a failed query all read as 0.
    return IsDlgButtonChecked(panel, control) == BST_CHECKED ? 1 : 0;
}

}  // namespace

void TranslatorUtility::InitPanel(HostWindow panel) {
    // Held until DestroyPanel gives it back; Command relies on it when a run ends.
    iTranslate = GetICustButton(GetDlgItem(panel, IDC_TRANSLATE));
    // Latching keeps the button pressed in the highlight colour while Translate runs, until
    // Command unchecks it.
    iTranslate->SetType(CBT_CHECK);
    iTranslate->SetHighlightColor(GetColorManager()->GetColor(kColorActiveCommand));

    // The settings live in the translator, not in the controls, so a panel made again shows the
    // last choices.
    const TranslationOptions& options = translator.options;
    SetCheckBox(panel, IDC_UPDATE_ALL, options.updateAll);
    SetCheckBox(panel, IDC_STRICT_ACI, options.strict);
    SetCheckBox(panel, IDC_FILTER_ACI, options.filter);
    SetCheckBox(panel, IDC_VERBOSE, options.verbose);
}

void TranslatorUtility::DestroyPanel() {
    ReleaseICustButton(iTranslate);
    // The rollout may be made again; never hand out a released button.
    iTranslate = nullptr;
}

// Each click on a box is written to the options at once, so the controls need not be read again
// before Translate. Control numbers without a case are ignored.
void TranslatorUtility::Command(HostWindow panel, int control) {
    TranslationOptions& options = translator.options;
    switch (control) {
    case IDC_CLOSE:
        iu->CloseUtility();
        break;
    case IDC_UPDATE_ALL:
        options.updateAll = ReadCheckBox(panel, control);
        break;
    case IDC_STRICT_ACI:
        options.strict = ReadCheckBox(panel, control);
        break;
    case IDC_FILTER_ACI:
        options.filter = ReadCheckBox(panel, control);
        break;
    case IDC_VERBOSE:
        options.verbose = ReadCheckBox(panel, control);
        break;
    case IDC_TRANSLATE:
        translator.Translate(panel);
        // Reached once Translate has returned; the click latched the button, and nothing else here
        // releases it.
        iTranslate->SetCheck(FALSE);
        break;
    default:
        break;
    }
}

namespace plugin {

std::intptr_t HOST_CALLBACK TranslatorDlgProc(HostWindow window, unsigned int message,
                                              std::uintptr_t wParam, std::intptr_t) {
    TranslatorUtility& utility = TheTranslatorUtility();
    switch (message) {
    case WM_INITDIALOG:
        utility.InitPanel(window);
        return TRUE;
    case WM_DESTROY:
        utility.DestroyPanel();
        return TRUE;
    case WM_COMMAND:
        // The low word of wParam is the control's number; the notification code in the high word
        // is not looked at.
        utility.Command(window, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// Has no state to set up or release: it merely claims the same three messages as the main page.
std::intptr_t HOST_CALLBACK AboutDlgProc(HostWindow, unsigned int message, std::uintptr_t,
                                         std::intptr_t) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_DESTROY:
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace plugin
