/*
 * Opens and closes the utility's two rollouts, and keeps the host's two interface pointers only
 * for the time between.
 */
#include "plugin/TranslatorUtility.h"

#include "host/Interface.h"
#include "plugin/PanelDialogs.h"
#include "plugin/PluginModule.h"
#include "plugin/PluginResources.h"

void TranslatorUtility::BeginEditParams(Interface* ip, IUtil* utilityPanel) {
    // Set before the pages are added, since a dialog procedure can be called while its page is
    // being made.
    translator.ip = ip;
    translator.module = plugin::PluginModule();
    iu = utilityPanel;
    hPanel = ip->AddRollupPage(translator.module, IDD_TRANSLATOR_PANEL, plugin::TranslatorDlgProc,
                               "Chromabind", 0, 0, ROLLUP_CAT_STANDARD);
    hAbout = ip->AddRollupPage(translator.module, IDD_ABOUT_PANEL, plugin::AboutDlgProc, "About", 0,
                               APPENDROLL_CLOSED, ROLLUP_CAT_STANDARD);
}

void TranslatorUtility::EndEditParams(Interface* ip, IUtil*) {
    // Dropped first; the deletions below go through the parameter, so they do not need
    // translator.ip.
    iu = nullptr;
    translator.ip = nullptr;
    ip->DeleteRollupPage(hPanel);
    ip->DeleteRollupPage(hAbout);
    hPanel = nullptr;
    hAbout = nullptr;
}

void TranslatorUtility::SelectionSetChanged(Interface*, IUtil*) {}

void TranslatorUtility::DeleteThis() {}

void TranslatorUtility::SetStartupParam(const char*) {}
