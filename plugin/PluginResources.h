#pragma once
// Numbers of the panel's dialog resources and controls; read by the resource compiler too.

#define IDD_TRANSLATOR_PANEL 109
#define IDD_ABOUT_PANEL 108

#define IDC_CLOSE 1
#define IDC_UPDATE_ALL 1030
#define IDC_STRICT_ACI 1031
#define IDC_TRANSLATE 1032
#define IDC_VERBOSE 1033
#define IDC_FILTER_ACI 1034
